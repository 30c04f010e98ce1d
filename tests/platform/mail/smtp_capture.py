#!/usr/bin/python3
"""An SMTP server for the tests, on 127.0.0.1 only.

Every message it receives is written to the output folder as N.eml (as it
arrived) and N.json (what the tests check: envelope, encryption, login,
headers and the MIME parts in order). Every AUTH attempt is appended to
auth.log with whether the connection was encrypted. Prints READY once it
accepts connections and runs until its standard input closes.
"""
import argparse
import email
import hashlib
import json
import os
import ssl
import sys
from email import policy

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def describe(part):
    entry = {"content_type": part.get_content_type(), "filename": part.get_filename()}
    if part.get_content_type() == "text/plain":
        entry["text"] = part.get_content()
    else:
        data = part.get_payload(decode=True)
        entry["size"] = len(data)
        entry["sha256"] = hashlib.sha256(data).hexdigest()
    return entry


def write_atomically(path, data):
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.rename(path + ".part", path)


class Capture:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=policy.default)
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "auth_user": session.auth_data if isinstance(session.auth_data, str) else None,
            "subject": str(message["subject"]),
            "from": str(message["from"]),
            "to": str(message["to"]),
            "date": str(message["date"]) if message["date"] else None,
            "message_id": str(message["message-id"]) if message["message-id"] else None,
            "content_type": message.get_content_type(),
            "defects": [type(d).__name__ for d in message.defects],
        }
        if message.is_multipart():
            summary["parts"] = [describe(p) for p in message.iter_parts()]
        else:
            summary["body"] = message.get_content()
        base = os.path.join(self.out, str(self.count))
        write_atomically(base + ".eml", raw)
        write_atomically(base + ".json", json.dumps(summary, indent=1).encode())
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--cert", help="certificate (PEM) offered with STARTTLS")
    parser.add_argument("--key", help="private key of the certificate")
    parser.add_argument("--login", help="the one accepted login, user:password")
    parser.add_argument("--auth-without-tls", action="store_true",
                        help="offer AUTH on an unencrypted connection")
    args = parser.parse_args()

    auth_log = os.path.join(args.out, "auth.log")

    def authenticator(server, session, envelope, mechanism, auth_data):
        login = password = ""
        if isinstance(auth_data, LoginPassword):
            login = auth_data.login.decode()
            password = auth_data.password.decode()
        with open(auth_log, "a") as f:
            f.write("%s %s %s\n" % (mechanism, login, "tls" if session.ssl else "plain"))
        if args.login and "%s:%s" % (login, password) == args.login:
            return AuthResult(success=True, auth_data=login)
        return AuthResult(success=False, handled=False)

    kwargs = {}
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        kwargs["tls_context"] = context
    if args.login:
        kwargs["authenticator"] = authenticator
        kwargs["auth_require_tls"] = not args.auth_without_tls
    controller = Controller(Capture(args.out), hostname="127.0.0.1", port=args.port, **kwargs)
    controller.start()
    print("READY", flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
