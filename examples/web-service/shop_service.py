#!/usr/bin/python3
"""The shop's customers as a SOAP 1.1 web service (document/literal), over a SQLite database.

    /usr/bin/python3 shop_service.py --db customers.db [--port 8080]

Prints "listening on PORT" once it serves. The description is at http://127.0.0.1:PORT/?wsdl; every request is
validated against its schema. The same service under /secure/ asks for the user "clerk" with the password given by
--password (Basic or Digest is the client's choice).
"""

import argparse
import base64
import datetime
import decimal
import logging
import sqlite3
import sys
import threading
import time
from socketserver import ThreadingMixIn
from wsgiref.simple_server import WSGIRequestHandler, WSGIServer, make_server

from spyne import (Application, Array, Boolean, ComplexModel, Date, DateTime, Decimal, Double, Duration, Fault,
                   Float, Integer, Integer8, Integer16, Integer32, Integer64, ServiceBase, Time, Unicode,
                   UnsignedInteger8, UnsignedInteger16, UnsignedInteger32, UnsignedInteger64, rpc)
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

NAMESPACE = "urn:recordpane:shop"
DATABASE = None
CHALLENGES = 0
LOCK = threading.Lock()

SEED = [
    (1, "Anna Keller", "Basel", "1520.50", "2019-03-04T05:06:07.123456", 1, 4.5, 12),
    (9007199254740993, "Zoë Müller", "Zürich", "-12.05", "2020-12-31T23:59:59", 0, None, 3),
    (42, "Łukasz Żółć", "Kraków", "0", "2021-06-15T12:00:00", 1, 3.25, None),
    (7, "山田 太郎", "Basel", "99999999.99", "1999-01-01T00:00:00", 1, 5.0, 120),
    (8, None, None, None, None, None, None, None),
]


class Customer(ComplexModel):
    __namespace__ = NAMESPACE
    _type_info = [
        ("Id", Integer64),
        ("Name", Unicode),
        ("City", Unicode),
        ("Balance", Decimal),
        ("Joined", DateTime),
        ("Active", Boolean),
        ("Rating", Double),
        ("Visits", Integer32),
    ]


def connect():
    db = sqlite3.connect(DATABASE)
    db.execute("PRAGMA busy_timeout = 5000")
    return db


def to_customer(row):
    if row is None:
        return None
    joined = datetime.datetime.fromisoformat(row[4]) if row[4] else None
    active = None if row[5] is None else bool(row[5])
    balance = None if row[3] is None else decimal.Decimal(str(row[3]))
    return Customer(Id=row[0], Name=row[1], City=row[2], Balance=balance, Joined=joined, Active=active,
                    Rating=row[6], Visits=row[7])


def stored(values):
    """The values of a customer as the database keeps them."""
    out = list(values)
    out[3] = None if out[3] is None else str(out[3])
    out[4] = None if out[4] is None else out[4].replace(tzinfo=None).isoformat()
    out[5] = None if out[5] is None else int(out[5])
    return out


COLUMNS = "id, name, city, balance, joined, active, rating, visits"


def echo(type_, name):
    def method(ctx, value):
        return value
    method.__name__ = name
    return rpc(type_, _returns=type_)(method)


ECHOES = {
    "EchoBoolean": Boolean, "EchoByte": Integer8, "EchoUnsignedByte": UnsignedInteger8, "EchoShort": Integer16,
    "EchoUnsignedShort": UnsignedInteger16, "EchoInt": Integer32, "EchoUnsignedInt": UnsignedInteger32,
    "EchoLong": Integer64, "EchoUnsignedLong": UnsignedInteger64, "EchoFloat": Float, "EchoDouble": Double,
    "EchoDecimal": Decimal, "EchoInteger": Integer, "EchoString": Unicode, "EchoChar": Unicode(max_len=1),
    "EchoDateTime": DateTime, "EchoDate": Date, "EchoTime": Time, "EchoDuration": Duration,
}


class ShopService(ServiceBase):
    for _name, _type in ECHOES.items():
        locals()[_name] = echo(_type, _name)
    del _name, _type

    @rpc(Array(Integer32), _returns=Array(Integer32))
    def EchoIntArray(ctx, values):
        return values

    @rpc(Array(Unicode), _returns=Array(Unicode))
    def EchoStringArray(ctx, values):
        return values

    @rpc(Array(DateTime), _returns=Array(DateTime))
    def EchoDateTimeArray(ctx, values):
        return values

    @rpc(Array(Decimal), _returns=Array(Decimal))
    def EchoDecimalArray(ctx, values):
        return values

    @rpc(Array(Double), _returns=Double)
    def Sum(ctx, values):
        return sum(v for v in (values or []) if v is not None)

    @rpc(Integer32, _returns=Array(Integer32))
    def CountTo(ctx, count):
        return list(range(1, (count or 0) + 1))

    @rpc(Integer64, _returns=Customer)
    def GetCustomer(ctx, id):
        with connect() as db:
            return to_customer(db.execute(f"SELECT {COLUMNS} FROM customer WHERE id = ?", (id,)).fetchone())

    @rpc(Unicode, _returns=Array(Customer))
    def GetCustomers(ctx, city):
        with connect() as db:
            if city is None:
                rows = db.execute(f"SELECT {COLUMNS} FROM customer ORDER BY id").fetchall()
            else:
                rows = db.execute(f"SELECT {COLUMNS} FROM customer WHERE city = ? ORDER BY id", (city,)).fetchall()
            return [to_customer(row) for row in rows]

    @rpc(Integer64, Unicode, Unicode, Decimal, DateTime, Boolean, Double, Integer32, _returns=Integer32)
    def InsertCustomer(ctx, Id, Name, City, Balance, Joined, Active, Rating, Visits):
        with connect() as db:
            try:
                db.execute(f"INSERT INTO customer ({COLUMNS}) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           stored([Id, Name, City, Balance, Joined, Active, Rating, Visits]))
            except sqlite3.IntegrityError as error:
                raise Fault("Client.Duplicate", str(error))
            return 1

    @rpc(Integer64, Unicode, Unicode, Decimal, DateTime, Boolean, Double, Integer32, _returns=Integer32)
    def UpdateCustomer(ctx, Id, Name, City, Balance, Joined, Active, Rating, Visits):
        with connect() as db:
            values = stored([Id, Name, City, Balance, Joined, Active, Rating, Visits])
            count = db.execute("UPDATE customer SET name = ?, city = ?, balance = ?, joined = ?, active = ?, "
                               "rating = ?, visits = ? WHERE id = ?", values[1:] + values[:1]).rowcount
            if count != 1:
                raise Fault("Client.Missing", f"no customer {Id}")
            return count

    @rpc(Integer64, _returns=Integer32)
    def DeleteCustomer(ctx, Id):
        with connect() as db:
            count = db.execute("DELETE FROM customer WHERE id = ?", (Id,)).rowcount
            if count != 1:
                raise Fault("Client.Missing", f"no customer {Id}")
            return count

    @rpc(Integer32, _returns=(Integer32, Integer32), _out_variable_names=("count", "BumpResult"))
    def Bump(ctx, count):
        """count in and out: one more; the return value twice what came in."""
        return (count or 0) + 1, (count or 0) * 2

    @rpc(Unicode, _returns=Unicode)
    def Refuse(ctx, reason):
        raise Fault("Client.Refused", reason or "refused")

    @rpc(Double, _returns=Double)
    def Sleep(ctx, seconds):
        time.sleep(seconds or 0)
        return seconds

    @rpc(_returns=Integer32)
    def Challenges(ctx):
        return CHALLENGES


class SecureArea:
    """Serves `app` under /secure/ to the user clerk only; counts the challenges it sent."""

    def __init__(self, app, password):
        self.app = app
        self.expected = "Basic " + base64.b64encode(f"clerk:{password}".encode()).decode()

    def __call__(self, environ, start_response):
        global CHALLENGES
        path = environ.get("PATH_INFO", "")
        if not path.startswith("/secure"):
            return self.app(environ, start_response)
        if environ.get("HTTP_AUTHORIZATION") != self.expected:
            with LOCK:
                CHALLENGES += 1
            start_response("401 Unauthorized", [("WWW-Authenticate", 'Basic realm="shop"'),
                                                 ("Content-Type", "text/plain")])
            return [b"unauthorized"]
        environ["PATH_INFO"] = path[len("/secure"):] or "/"
        return self.app(environ, start_response)


class QuietHandler(WSGIRequestHandler):
    def log_message(self, *args):
        pass


class ThreadingServer(ThreadingMixIn, WSGIServer):
    daemon_threads = True


def prepare(path):
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE IF NOT EXISTS customer (id INTEGER PRIMARY KEY, name TEXT, city TEXT, "
               "balance NUMERIC, joined TEXT, active INTEGER, rating REAL, visits INTEGER)")
    if db.execute("SELECT count(*) FROM customer").fetchone()[0] == 0:
        db.executemany(f"INSERT INTO customer ({COLUMNS}) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", SEED)
    db.commit()
    db.close()


def main():
    global DATABASE
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--db", required=True, help="the SQLite database; made and filled when new")
    parser.add_argument("--port", type=int, default=0, help="0: a free port")
    parser.add_argument("--password", default="shop secret", help="the password of the /secure/ service")
    options = parser.parse_args()
    DATABASE = options.db
    # Faults are answers, not failures of the service: they are not logged.
    logging.getLogger("spyne").setLevel(logging.CRITICAL)
    prepare(DATABASE)
    application = Application([ShopService], NAMESPACE, name="Shop", in_protocol=Soap11(validator="lxml"),
                              out_protocol=Soap11())
    server = make_server("127.0.0.1", options.port, SecureArea(WsgiApplication(application), options.password),
                         server_class=ThreadingServer, handler_class=QuietHandler)
    print(f"listening on {server.server_port}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
