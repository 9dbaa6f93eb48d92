# The front door. `make` builds the release library and program; `make test` runs every test under the sanitizers.
JOBS ?= $(shell nproc)
BUILD_PACKAGES := scripts/packages-build.txt
TEST_PACKAGES := scripts/packages-test.txt
DEMO_PACKAGES := scripts/packages-demo.txt

.PHONY: all build demo test bench fuzz tidy format format-check clean packages-build packages-test packages-demo

all: build

packages-build:
	@sh scripts/install-packages.sh $(BUILD_PACKAGES)

packages-demo:
	@sh scripts/install-packages.sh $(BUILD_PACKAGES) $(DEMO_PACKAGES)

packages-test:
	@sh scripts/install-packages.sh $(BUILD_PACKAGES) $(TEST_PACKAGES)

build: packages-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Builds, then prints and paints the grouped example report and opens it when there is a display.
demo: packages-demo build
	@sh scripts/demo.sh

test: packages-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# BENCH holds run.sh's options and measures, e.g. BENCH='-r 3 sort filter' (sh bench/run.sh -h lists them).
BENCH ?=

bench: packages-test
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	sh bench/run.sh -b build/bench $(BENCH)

# Each fuzz target (the fuzz build lists them all in build/fuzz/fuzz-targets.txt) runs FUZZ_SECONDS in turn over
# its seeds and kept findings, with the engine's asserts on (the fuzz preset leaves NDEBUG out). New inputs and crashes go to FUZZ_SCRATCH, never into the tree: a finding worth
# keeping is copied to fuzz/regressions/TARGET by hand.
FUZZ_SECONDS ?= 600
FUZZ_SCRATCH ?= build/fuzz-scratch
# clang 19's own symbolizer reads what clang 19 writes; the sanitizers name it in their reports.
FUZZ_SYMBOLIZER ?= /usr/lib/llvm-19/bin/llvm-symbolizer

fuzz: packages-test
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@set -e; for target in $$(cat build/fuzz/fuzz-targets.txt); do \
	  mkdir -p $(FUZZ_SCRATCH)/$$target/corpus $(FUZZ_SCRATCH)/$$target/findings fuzz/regressions/$$target; \
	  echo "== $$target: $(FUZZ_SECONDS) s"; \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp ASAN_SYMBOLIZER_PATH=$(FUZZ_SYMBOLIZER) \
	  build/fuzz/bin/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=4096 \
	    -artifact_prefix=$(FUZZ_SCRATCH)/$$target/findings/ \
	    $(FUZZ_SCRATCH)/$$target/corpus fuzz/corpus/$$target fuzz/regressions/$$target; \
	done

# clang-tidy 19, with the checks of .clang-tidy, over every source of src/ in parallel, reading the test build's
# compile database (which `make test` leaves; the build's generated headers must be there).
tidy: packages-test
	cmake --preset asan
	run-clang-tidy-19 -p build/asan -clang-tidy-binary clang-tidy-19 -j $(JOBS) -quiet '^$(CURDIR)/src/.*\.(cpp|c)$$'

format:
	git ls-files -co --exclude-standard '*.cpp' '*.h' '*.c' | xargs -r clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' '*.c' | xargs -r clang-format --dry-run --Werror

clean:
	rm -rf build
