# The front door. `make` builds the release library and program; `make test` runs every test under the sanitizers.
JOBS ?= $(shell nproc)
BUILD_PACKAGES := scripts/packages-build.txt
TEST_PACKAGES := scripts/packages-test.txt

.PHONY: all build demo test bench format format-check clean packages-build packages-test

all: build

packages-build:
	@sh scripts/install-packages.sh $(BUILD_PACKAGES)

packages-test:
	@sh scripts/install-packages.sh $(BUILD_PACKAGES) $(TEST_PACKAGES)

build: packages-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Builds, then prints and paints the grouped example report and opens it when there is a display.
demo: build
	@sh scripts/demo.sh

test: packages-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: packages-test
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	sh bench/run.sh build/bench

format:
	git ls-files -co --exclude-standard '*.cpp' '*.h' '*.c' | xargs -r clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' '*.c' | xargs -r clang-format --dry-run --Werror

clean:
	rm -rf build
