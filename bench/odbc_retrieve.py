#!/usr/bin/env python3
"""The sales table retrieved over ODBC from PostgreSQL against psql's CSV of the same query into a file.

Starts a private PostgreSQL server (a temporary directory, loopback, password authentication; as root the cluster
belongs to the user "nobody"), makes the bench's sales rows in it, then times whole processes in turn: the
recordpane program retrieving the rows and printing their count, and `psql --csv` writing the same select into a
file. Each run's answer is checked; the fastest of the rounds counts. Prints one line:
    recordpane-seconds psql-seconds recordpane-peak-kB
and nothing when PostgreSQL or its ODBC driver is missing.
Usage: odbc_retrieve.py RECORDPANE [ROWS] [ROUNDS]
"""
import glob
import os
import pwd
import shutil
import socket
import subprocess
import sys
import tempfile
import time

QUERY = "select id, region, customer, product, qty, price, discount, sold from sales"

# The sales rows of bench/sales.sql, made by the server.
MAKE_SALES = """
CREATE TABLE sales(
  id INTEGER PRIMARY KEY, region VARCHAR(12), customer VARCHAR(24), product VARCHAR(24),
  qty INTEGER, price DECIMAL(10,2), discount DOUBLE PRECISION, sold DATE);
INSERT INTO sales
SELECT i,
       'Region ' || chr(65 + (i * 7 % 20)::int),
       'Customer ' || lpad((i * 7919 % 100003)::text, 6, '0'),
       'Product ' || lpad((i * 104729 % 2003)::text, 4, '0'),
       1 + i * 31 % 50,
       (100 + i * 613 % 99901) / 100.0,
       (i * 13 % 30) / 100.0,
       date '2020-01-01' + (i * 17 % 1800)::int
FROM generate_series(1::bigint, {rows}) AS i;
"""

DEFINITION = (
    "release 11.5;\n"
    'table(column=(type=long name=id dbname="sales.id" key=yes update=yes) '
    'column=(type=char(12) name=region dbname="sales.region" update=yes) '
    'column=(type=char(24) name=customer dbname="sales.customer" update=yes) '
    'column=(type=char(24) name=product dbname="sales.product" update=yes) '
    'column=(type=long name=qty dbname="sales.qty" update=yes) '
    'column=(type=decimal(2) name=price dbname="sales.price" update=yes) '
    'column=(type=number name=discount dbname="sales.discount" update=yes) '
    'column=(type=date name=sold dbname="sales.sold" update=yes) '
    'retrieve="' + QUERY + '" update="sales" updatewhere=0)\n'
)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def timed(argv, env, out):
    """Runs argv with its output into the file `out`; (seconds, peak kB, exit status)."""
    with open(out, "wb") as sink:
        start = time.monotonic()
        child = subprocess.Popen(argv, env=env, stdout=sink, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.monotonic() - start
    return seconds, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def main():
    program = os.path.abspath(sys.argv[1])
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    bins = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
    drivers = glob.glob("/usr/lib/*/odbc/psqlodbcw.so")
    if not bins or not drivers or not shutil.which("psql"):
        return
    pg = os.path.dirname(bins[-1])
    home = tempfile.mkdtemp(prefix="rp-bench-pg-")
    owner = []
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(home, nobody.pw_uid, nobody.pw_gid)
        owner = ["runuser", "-u", "nobody", "--"]
    password = "bench-%d" % os.getpid()
    data = os.path.join(home, "data")
    log = open(os.path.join(home, "setup.log"), "wb")
    started = False
    try:
        pwfile = os.path.join(home, "password")
        with open(pwfile, "w") as f:
            f.write(password + "\n")
        if owner:
            os.chown(pwfile, nobody.pw_uid, nobody.pw_gid)
        subprocess.run(owner + [pg + "/initdb", "-D", data, "-U", "bench", "-A", "scram-sha-256", "--pwfile",
                                pwfile, "-E", "UTF8", "--no-locale", "--no-sync"], check=True, stdout=log, stderr=log)
        port = free_port()
        subprocess.run(owner + [pg + "/pg_ctl", "start", "-w", "-t", "60", "-D", data, "-l",
                                os.path.join(home, "server.log"), "-o",
                                "-h 127.0.0.1 -p %d -k %s -c fsync=off" % (port, home)],
                       check=True, stdout=log, stderr=log)
        started = True
        env = dict(os.environ, PGPASSWORD=password, PGHOST="127.0.0.1", PGPORT=str(port), PGUSER="bench",
                   PGDATABASE="postgres")
        for sql in (MAKE_SALES.format(rows=rows), "VACUUM ANALYZE sales"):
            subprocess.run(["psql", "-q", "-v", "ON_ERROR_STOP=1", "-c", sql], env=env, check=True, stdout=log,
                           stderr=log)
        definition = os.path.join(home, "sales.rps")
        with open(definition, "w") as f:
            f.write(DEFINITION)
        target = "odbc:Driver=%s;Server=127.0.0.1;Port=%d;Database=postgres;Uid=bench;Pwd={%s};" % (
            drivers[0], port, password)
        ours = [program, definition, "--db", target, "--retrieve", "--count"]
        theirs = ["psql", "--csv", "-c", QUERY]
        counted = os.path.join(home, "count.txt")
        dumped = os.path.join(home, "dump.csv")
        best = [float("inf"), float("inf")]
        peak = 0
        for _ in range(rounds):
            seconds, kb, code = timed(ours, env, counted)
            with open(counted) as f:
                answer = f.read().split()
            if code != 0 or answer[:1] != [str(rows)]:
                sys.exit("the retrieve over ODBC gave %s (exit %d)" % (answer, code))
            best[0] = min(best[0], seconds)
            peak = max(peak, kb)
            seconds, _, code = timed(theirs, env, dumped)
            with open(dumped, "rb") as f:
                lines = sum(1 for _ in f)
            if code != 0 or lines != rows + 1:
                sys.exit("psql gave %d lines (exit %d)" % (lines, code))
            best[1] = min(best[1], seconds)
        print("%.3f %.3f %d" % (best[0], best[1], peak))
    finally:
        if started:
            subprocess.run(owner + [pg + "/pg_ctl", "stop", "-m", "immediate", "-D", data], stdout=log, stderr=log)
        log.close()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
