#!/usr/bin/env python3
"""Morvane2's local web service: the day query, the web ranking, the list and
download of players' dungeons, their download counter and the upload.

Python standard library and SQLite only; listens on 127.0.0.1. See README.md
beside this file for the requests and answers.

    webservice.py --port P --data DIR [--day YYYYMMDD] [--control] [--seed DIR] [--settings FILE]
"""

import argparse
import datetime
import http.server
import os
import re
import sqlite3
import sys
import tempfile
import threading
import urllib.parse

DEFAULT_CHECK = [7919, 31, 104729, 1234567, 13, 17, 19, 4242, 9973]
MAX_UPLOAD = 1024 * 1024          # bytes of one DG file
MAX_REQUEST_BODY = MAX_UPLOAD + 64 * 1024
MAX_NAME_BYTES = 87               # a DG file name as the game keeps it
MAX_PLAYER_NAME_CHARS = 36        # at most 72 bytes once in Shift-JIS
TABLE_ROWS = 100
YESTERDAY_DG = 20160101

# A DG file name: ASCII letters, digits, '_', '.', '-' and any non-ASCII
# character, ending in ".dg" in any case, not starting with '.'.
_NAME_RE = re.compile(r"^[A-Za-z0-9_.\-\u0080-\U0010FFFF]+$")


def valid_dg_name(name):
    """Whether a (decoded) file name may be stored and opened under the data folder."""
    if not isinstance(name, str) or not name or name.startswith("."):
        return False
    if not _NAME_RE.match(name) or "\ufffd" in name or not name.lower().endswith(".dg"):
        return False
    try:
        encoded = name.encode("utf-8")
    except UnicodeEncodeError:  # lone surrogates
        return False
    return len(encoded) <= MAX_NAME_BYTES


def wrap64(v):
    v &= (1 << 64) - 1
    return v - (1 << 64) if v >> 63 else v


def c_mod(a, m):
    """C's %: the remainder keeps the dividend's sign."""
    r = abs(a) % abs(m)
    return -r if a < 0 else r


def ranking_check(params, ident, score, key):
    a, b, c, d, e, f, g, h, m = params
    inner = wrap64(wrap64(wrap64(e * ident) + wrap64(f * score)) + wrap64(g * key) + h)
    total = wrap64(wrap64(wrap64(a * ident) + wrap64(b * score)) + wrap64(c * key) + d)
    total = wrap64(total + c_mod(inner, m))
    return wrap64(-total) if total < 0 else total


def read_settings(path):
    """The "online.txt" keys the service shares with the game: check and path."""
    check = list(DEFAULT_CHECK)
    prefix = ""
    with open(path, "r", encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            key, value = (s.strip() for s in line.split("=", 1))
            if key == "check":
                try:
                    values = [int(v) for v in value.split()]
                except ValueError:
                    continue
                if len(values) == 9 and values[8] != 0 and all(abs(v) <= 0x7FFFFFFF for v in values):
                    check = values
            elif key == "path":
                if value == "" or re.match(r"^/[!-~]*$", value) and "?" not in value and "#" not in value:
                    prefix = value
    return check, prefix


def valid_day(n):
    try:
        datetime.date(n // 10000, n // 100 % 100, n % 100)
        return True
    except ValueError:
        return False


def day_before(n):
    d = datetime.date(n // 10000, n // 100 % 100, n % 100) - datetime.timedelta(days=1)
    return d.year * 10000 + d.month * 100 + d.day


def clean_player_name(name):
    """A ranking name as the table shows it: no separators of the reply, no control characters."""
    name = "".join(ch for ch in name if ch not in ",$" and ord(ch) >= 0x20 and ord(ch) != 0x7F)
    return name[:MAX_PLAYER_NAME_CHARS]


class Store:
    """The rankings and the published dungeons in SQLite, the DG files in DATA/dg/."""

    def __init__(self, data_dir):
        self.dir = os.path.abspath(data_dir)
        self.dg_dir = os.path.join(self.dir, "dg")
        os.makedirs(self.dg_dir, exist_ok=True)
        db_path = os.path.join(self.dir, "service.sqlite3")
        self.new = not os.path.exists(db_path)
        self.lock = threading.Lock()
        self.db = sqlite3.connect(db_path, check_same_thread=False)
        self.db.executescript(
            """
            CREATE TABLE IF NOT EXISTS scores (
                dg INTEGER NOT NULL, id INTEGER NOT NULL, name TEXT NOT NULL,
                score INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY (dg, id));
            CREATE TABLE IF NOT EXISTS files (
                name TEXT PRIMARY KEY, day INTEGER NOT NULL, count INTEGER NOT NULL,
                size INTEGER NOT NULL, seq INTEGER NOT NULL);
            CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
            """
        )
        self.db.commit()

    def _next_seq(self):
        cur = self.db.execute("SELECT value FROM counters WHERE name = 'seq'")
        row = cur.fetchone()
        value = (row[0] if row else 0) + 1
        self.db.execute("INSERT OR REPLACE INTO counters (name, value) VALUES ('seq', ?)", (value,))
        return value

    def _path_of(self, name):
        # Only names that passed valid_dg_name come here: no separator, no leading dot.
        if not valid_dg_name(name):
            raise ValueError("bad file name")
        return os.path.join(self.dg_dir, name)

    def enter_score(self, dg, ident, name, score):
        with self.lock:
            row = self.db.execute("SELECT score FROM scores WHERE dg = ? AND id = ?", (dg, ident)).fetchone()
            if row is None:
                self.db.execute("INSERT INTO scores (dg, id, name, score, seq) VALUES (?, ?, ?, ?, ?)",
                                (dg, ident, name, score, self._next_seq()))
            elif score > row[0]:
                self.db.execute("UPDATE scores SET name = ?, score = ?, seq = ? WHERE dg = ? AND id = ?",
                                (name, score, self._next_seq(), dg, ident))
            else:
                self.db.execute("UPDATE scores SET name = ? WHERE dg = ? AND id = ?", (name, dg, ident))
            self.db.commit()

    def table(self, dg, ident):
        with self.lock:
            rows = self.db.execute("SELECT id, name, score FROM scores WHERE dg = ? ORDER BY score DESC, seq ASC",
                                   (dg,)).fetchall()
        rank = 0
        for i, (row_id, _, _) in enumerate(rows):
            if row_id == ident:
                rank = i + 1
                break
        return [(name, score) for (_, name, score) in rows[:TABLE_ROWS]], rank

    def publish(self, name, data, day):
        path = self._path_of(name)
        fd, tmp = tempfile.mkstemp(dir=self.dg_dir, prefix=".upload-")
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(data)
                f.flush()
                os.fsync(f.fileno())
            os.replace(tmp, path)
        except BaseException:
            if os.path.exists(tmp):
                os.unlink(tmp)
            raise
        with self.lock:
            row = self.db.execute("SELECT count FROM files WHERE name = ?", (name,)).fetchone()
            count = row[0] if row else 0
            self.db.execute("INSERT OR REPLACE INTO files (name, day, count, size, seq) VALUES (?, ?, ?, ?, ?)",
                            (name, day, count, len(data), self._next_seq()))
            self.db.commit()

    def listing(self):
        with self.lock:
            return self.db.execute("SELECT name, day, count, size FROM files ORDER BY day DESC, seq DESC").fetchall()

    def read_file(self, name):
        with self.lock:
            row = self.db.execute("SELECT name FROM files WHERE name = ?", (name,)).fetchone()
        if row is None:
            return None
        try:
            with open(self._path_of(name), "rb") as f:
                return f.read()
        except OSError:
            return None

    def count_download(self, name):
        with self.lock:
            cur = self.db.execute("UPDATE files SET count = count + 1 WHERE name = ?", (name,))
            self.db.commit()
            return cur.rowcount > 0


class Service:
    def __init__(self, store, check, prefix, day, control):
        self.store = store
        self.check = check
        self.prefix = prefix
        self.fixed_day = day
        self.control = control
        self.lock = threading.Lock()

    def today(self):
        with self.lock:
            if self.fixed_day:
                return self.fixed_day
        t = datetime.date.today()
        return t.year * 10000 + t.month * 100 + t.day

    def set_day(self, day):
        with self.lock:
            self.fixed_day = day


def parse_query(raw):
    """Query fields of raw bytes (UTF-8, %XX decoded too) as texts; a repeated key keeps the first."""
    fields = {}
    for part in raw.split(b"&"):
        if not part:
            continue
        key, _, value = part.partition(b"=")
        key = urllib.parse.unquote_to_bytes(key).decode("utf-8", "replace")
        value = urllib.parse.unquote_to_bytes(value).decode("utf-8", "replace")
        fields.setdefault(key, value)
    return fields


def parse_int(text):
    if not re.fullmatch(r"[+-]?[0-9]{1,19}", text or ""):
        raise ValueError(text)
    return int(text)


def parse_multipart(content_type, body):
    """The parts of a multipart/form-data body: a list of (field name, file name or None, bytes)."""
    m = re.search(r'boundary=(?:"([^"]+)"|([^;\s]+))', content_type or "")
    if not content_type or not content_type.lower().startswith("multipart/form-data") or not m:
        raise ValueError("not multipart/form-data")
    boundary = (m.group(1) or m.group(2)).encode("latin-1")
    delimiter = b"--" + boundary
    parts = []
    chunks = body.split(delimiter)
    if len(chunks) < 3:
        raise ValueError("no parts")
    for chunk in chunks[1:]:
        if chunk.startswith(b"--"):
            break  # the closing delimiter
        if not chunk.startswith(b"\r\n"):
            raise ValueError("bad part")
        head, sep, content = chunk[2:].partition(b"\r\n\r\n")
        if not sep or not content.endswith(b"\r\n"):
            raise ValueError("bad part")
        content = content[:-2]
        field = filename = None
        for line in head.split(b"\r\n"):
            key, _, value = line.partition(b":")
            if key.strip().lower() != b"content-disposition":
                continue
            text = value.decode("utf-8", "replace")
            fm = re.search(r'(?:^|;)\s*name="([^"]*)"', text)
            nm = re.search(r'(?:^|;)\s*filename="([^"]*)"', text)
            field = fm.group(1) if fm else None
            filename = nm.group(1) if nm else None
        parts.append((field, filename, content))
    return parts


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # the status line the game accepts
    server_version = "Morvane2Service/1"
    wbufsize = 64 * 1024  # the head and the body leave together, flushed when the answer is done

    def version_string(self):
        return self.server_version

    # Every answer: status line, Server, Date, Content-Length, Content-Type last, the body; then close.
    def answer(self, body, content_type="text/plain; charset=utf-8", code=200):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.close_connection = True
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Content-Type", content_type)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def parse_request(self):
        # The request line carries raw UTF-8 bytes. The base class splits the
        # line as Latin-1 text at any Unicode blank, which takes the bytes 0x85
        # and 0xA0 (inside many Japanese characters) for separators; written
        # as %XX first, they reach target() whole, which decodes %XX anyway.
        self.raw_requestline = re.sub(rb"[\x80-\xff]", lambda m: b"%%%02X" % m.group()[0], self.raw_requestline)
        return super().parse_request()

    def send_error(self, code, message=None, explain=None):
        try:
            short = self.responses.get(code, ("Error",))[0]
        except AttributeError:
            short = "Error"
        self.log_error("code %d, message %s", code, message)
        self.answer(f"{code} {short}\n", code=code)

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("webservice: " + (fmt % args) + "\n")

    def target(self):
        """The path (text) and the raw query bytes of the request target."""
        raw = self.path.encode("latin-1", "replace")  # the request line's bytes as sent
        if raw.lower().startswith(b"http://"):
            slash = raw.find(b"/", 7)
            raw = raw[slash:] if slash >= 0 else b"/"
        path, _, query = raw.partition(b"?")
        path = urllib.parse.unquote_to_bytes(path).decode("utf-8", "replace")
        prefix = self.server.service.prefix
        if prefix and (path == prefix or path.startswith(prefix + "/")):
            path = path[len(prefix):]
        return path, query

    def do_GET(self):
        path, query = self.target()
        service = self.server.service
        if path == "/day.php":
            now = datetime.datetime.now()
            return self.answer(f"#DAY={service.today():08d}#TIME={now:%H%M%S}")
        if path == "/mq2/rankb.php":
            return self.ranking(parse_query(query))
        if path == "/mq2/dl.txt":
            entries = []
            for name, day, count, size in service.store.listing():
                entries.append(f"{day // 10000:04d}/{day // 100 % 100:02d}/{day % 100:02d},{count},{name},{size},")
            return self.answer("".join(entries))
        if path.startswith("/mq2/dg/"):
            name = path[len("/mq2/dg/"):]
            data = service.store.read_file(name) if valid_dg_name(name) else None
            if data is None:
                return self.send_error(404)
            return self.answer(data, "application/octet-stream")
        if path == "/mq2/dlcnt.php":
            name = parse_query(query).get("f", "")
            ok = valid_dg_name(name) and service.store.count_download(name)
            return self.answer("OK" if ok else "NG")
        if path == "/control/day" and service.control:
            try:
                day = parse_int(parse_query(query).get("d", ""))
            except ValueError:
                return self.send_error(400)
            if not valid_day(day):
                return self.send_error(400)
            service.set_day(day)
            return self.answer("OK")
        return self.send_error(404)

    def ranking(self, q):
        service = self.server.service
        try:
            dg = parse_int(q.get("dg"))
            score = parse_int(q.get("sc"))
            ident = parse_int(q.get("id"))
            key = parse_int(q.get("key"))
            chk = parse_int(q.get("chk"))
        except ValueError:
            return self.answer("NG")
        if not all(-(1 << 31) <= v < (1 << 31) for v in (dg, score, ident, key)):
            return self.answer("NG")
        if chk != ranking_check(service.check, ident, score, key):
            return self.answer("NG")
        if dg == YESTERDAY_DG:
            table_dg = day_before(service.today())
        elif 0 <= dg <= 99 or (dg >= 19000101 and valid_day(dg)):  # story dungeons are the table rows 0..39
            table_dg = dg
            if score > 0:
                service.store.enter_score(dg, ident, clean_player_name(q.get("nm", "")), score)
        else:
            return self.answer("NG")
        rows, rank = service.store.table(table_dg, ident)
        body = "$" + "".join(f"{score},{name}," for name, score in rows) + f"P{rank}"
        return self.answer(body)

    def do_POST(self):
        path, _ = self.target()
        if path != "/mq2/upload.php":
            return self.send_error(404)
        try:
            length = int(self.headers.get("Content-Length", ""))
        except ValueError:
            return self.send_error(400)
        if length < 0 or length > MAX_REQUEST_BODY:
            return self.answer("NG too large")
        body = self.rfile.read(length)
        if len(body) != length:
            return self.send_error(400)
        try:
            parts = parse_multipart(self.headers.get("Content-Type", ""), body)
        except ValueError:
            return self.answer("NG malformed form")
        files = [(fn, data) for field, fn, data in parts if field == "upfile" and fn is not None]
        if not files:
            return self.answer("NG no upfile")
        filename, data = files[0]
        name = re.split(r"[/\\]", filename)[-1]
        if not valid_dg_name(name):
            return self.answer("NG bad file name")
        if not data or len(data) > MAX_UPLOAD:
            return self.answer("NG bad size")
        self.server.service.store.publish(name, data, self.server.service.today())
        return self.answer("OK")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def seed(store, folder, day):
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        if os.path.isfile(path) and valid_dg_name(entry):
            with open(path, "rb") as f:
                data = f.read()
            if 0 < len(data) <= MAX_UPLOAD:
                store.publish(entry, data, day)


def main(argv=None):
    p = argparse.ArgumentParser(description="Morvane2's local web service")
    p.add_argument("--port", type=int, default=8470, help="TCP port on 127.0.0.1 (0: a free one, printed)")
    p.add_argument("--data", required=True, help="data folder (rankings, dungeons)")
    p.add_argument("--day", type=int, help="fixed service day YYYYMMDD")
    p.add_argument("--control", action="store_true", help="allow GET /control/day?d=YYYYMMDD")
    p.add_argument("--seed", help="publish the .dg files of this folder when the data folder is new")
    p.add_argument("--settings", help='an "online.txt" to read check= and path= from')
    p.add_argument("--verbose", action="store_true", help="log every request on stderr")
    args = p.parse_args(argv)

    if args.day is not None and not valid_day(args.day):
        p.error("--day must be a date YYYYMMDD")
    check, prefix = list(DEFAULT_CHECK), ""
    if args.settings:
        check, prefix = read_settings(args.settings)

    store = Store(args.data)
    service = Service(store, check, prefix, args.day, args.control)
    if store.new and args.seed:
        seed(store, args.seed, service.today())

    server = Server(("127.0.0.1", args.port), Handler)
    server.service = service
    server.verbose = args.verbose
    print(f"PORT={server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
