#!/usr/bin/python3
"""A web server that answers SOAP requests wrongly, one way per path, for the web-service tests.

    /usr/bin/python3 ws_misbehaving_server.py [--tls CERT KEY]      prints "listening on PORT"

  /status/NNN   that HTTP status with a short text body
  /fault        status 500 with a SOAP 1.1 fault
  /malformed    status 200 with an envelope cut short
  /notsoap      status 200 with an HTML page
  /doctype      status 200 with an envelope behind a document type whose entities grow without bound
  /huge         status 200 with 70 MiB of envelope
  /slow         answers after 5 seconds
  /close        closes the connection without an answer
  /cut          status 200, then half of the envelope its length announces, then closes the connection
  /badvalue     status 200 with an EchoInt response whose value is no integer
  /nodtype      status 200 with a well-formed EchoInt response (the control case)
A request through it as a proxy (an absolute URL in the request line) gets status 502 "Proxied".
"""

import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ENVELOPE = ('<?xml version="1.0" encoding="UTF-8"?>'
            '<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>{}</soap:Body>'
            '</soap:Envelope>')
ECHO_INT = '<tns:EchoIntResponse xmlns:tns="urn:recordpane:shop"><tns:EchoIntResult>{}</tns:EchoIntResult>' \
           '</tns:EchoIntResponse>'
FAULT = ('<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Déjà vu: the server is broken</faultstring>'
         '</soap:Fault>')
LAUGHS = ('<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">'
          + "".join(f'<!ENTITY lol{i} "{("&lol%s;" % (i - 1 if i > 1 else "")) * 10}">' for i in range(1, 10))
          + ']><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>'
          + ECHO_INT.format("&lol9;") + '</soap:Body></soap:Envelope>')


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="text/xml; charset=utf-8", reason=None):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status, reason)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.do_POST()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0) or 0)
        if length:
            self.rfile.read(length)
        path = self.path
        if path.startswith("http://") or path.startswith("https://"):
            return self.answer(502, "proxied", "text/plain", "Proxied")
        if path.startswith("/status/"):
            return self.answer(int(path.split("/")[2]), "failed", "text/plain")
        if path == "/fault":
            return self.answer(500, ENVELOPE.format(FAULT))
        if path == "/malformed":
            return self.answer(200, ENVELOPE.format(ECHO_INT.format(5))[:-40])
        if path == "/notsoap":
            return self.answer(200, "<html><body>Welcome</body></html>", "text/html")
        if path == "/doctype":
            return self.answer(200, LAUGHS)
        if path == "/badvalue":
            return self.answer(200, ENVELOPE.format(ECHO_INT.format("abc")))
        if path == "/fine":
            return self.answer(200, ENVELOPE.format(ECHO_INT.format(5)))
        if path == "/slow":
            time.sleep(5)
            return self.answer(200, ENVELOPE.format(ECHO_INT.format(5)))
        if path == "/close":
            self.close_connection = True
            self.connection.close()
            return
        if path == "/cut":
            data = ENVELOPE.format(ECHO_INT.format(5)).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.close()
            return
        if path == "/huge":
            chunk = ("<tns:x>" + "y" * 1000 + "</tns:x>").encode()
            count = 70 * 1024 * 1024 // len(chunk)
            head = ENVELOPE.split("{}")[0].encode() + b'<tns:EchoIntResponse xmlns:tns="urn:recordpane:shop">'
            tail = b"</tns:EchoIntResponse>" + ENVELOPE.split("{}")[1].encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(len(head) + count * len(chunk) + len(tail)))
            self.end_headers()
            try:
                self.wfile.write(head)
                for _ in range(count):
                    self.wfile.write(chunk)
                self.wfile.write(tail)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        return self.answer(404, "no such behaviour", "text/plain")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if len(sys.argv) == 4 and sys.argv[1] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"listening on {server.server_port}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
