#!/usr/bin/env python3
"""Test helpers for HTTPS on loopback.

certs DIR: a throwaway CA and server certificates in DIR:
  ca.pem                the CA the client is told to trust
  good.pem/.key         for 127.0.0.1, signed by the CA
  otherhost.pem/.key    for another host name, signed by the CA
  expired.pem/.key      for 127.0.0.1, signed by the CA, already expired
  unknown.pem/.key      for 127.0.0.1, signed by a CA nobody trusts

serve CERT KEY LOG LIFETIME: an HTTPS server on 127.0.0.1 (port 0) that
prints its port on the first line, answers every request with 200 and
appends each request as a JSON line to LOG, and exits after LIFETIME seconds.
"""
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_ca(d, name):
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", os.path.join(d, name + ".key"),
        "-out", os.path.join(d, name + ".pem"), "-days", "2", "-subj", "/CN=" + name)


def make_server(d, name, ca, san, days):
    key, csr, pem = (os.path.join(d, name + s) for s in (".key", ".csr", ".pem"))
    ext = os.path.join(d, name + ".ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=" + san + "\n")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=" + name)
    run("openssl", "x509", "-req", "-in", csr, "-CA", os.path.join(d, ca + ".pem"), "-CAkey",
        os.path.join(d, ca + ".key"), "-CAcreateserial", "-out", pem, "-days", str(days), "-extfile", ext)


def certs(d):
    os.makedirs(d, exist_ok=True)
    make_ca(d, "ca")
    make_ca(d, "strangerca")
    make_server(d, "good", "ca", "IP:127.0.0.1", 2)
    make_server(d, "otherhost", "ca", "DNS:other.example", 2)
    make_server(d, "expired", "ca", "IP:127.0.0.1", -1)
    make_server(d, "unknown", "strangerca", "IP:127.0.0.1", 2)


def serve(cert, key, log, lifetime):
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length).decode("utf-8", "replace")
            with lock, open(log, "a") as f:
                f.write(json.dumps({"path": self.path, "content_type": self.headers.get("Content-Type", ""),
                                    "body": body}) + "\n")
            self.send_response(200)
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"ok")

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    timer = threading.Timer(lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    server.serve_forever()


if __name__ == "__main__":
    if sys.argv[1] == "certs":
        certs(sys.argv[2])
    else:
        serve(sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5]))
