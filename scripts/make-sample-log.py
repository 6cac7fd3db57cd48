#!/usr/bin/env python3
"""Writes a realistic IIS W3C log (default field set, CR LF line ends) of about SIZE MiB.

usage: make-sample-log.py PATH SIZE_MIB [SEED]
       make-sample-log.py --bytes N PATH [SEED]
The one generator of big logs, for the demo, the end-to-end tests and the benchmarks.
A directive block (#Software, #Version, #Date, #Fields) opens the file and repeats every
20,000 lines, as IIS writes it when a log rolls over within one file. The file ends on a whole
line and is the same for the same size and seed.
With --bytes the file is exactly N bytes long (the benchmarks' sizes, up to the largest log the
program opens): the same lines as for about N bytes, with the query of the last request line
lengthened to fill the rest, still ending in CR LF.
"""
import os
import random
import sys

FIELDS = ("date time s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username c-ip "
          "cs(User-Agent) sc-status sc-substatus sc-win32-status time-taken")
AGENTS = [
    "Mozilla/5.0+(Windows+NT+10.0;+Win64;+x64)+AppleWebKit/537.36+(KHTML,+like+Gecko)+Chrome/119.0.0.0+Safari/537.36",
    "Mozilla/5.0+(Macintosh;+Intel+Mac+OS+X+10_15_7)+AppleWebKit/605.1.15+(KHTML,+like+Gecko)+Version/17.1+Safari/605.1.15",
    "Mozilla/5.0+(compatible;+Baiduspider/2.0;++http://www.baidu.com/search/spider.html)",
    "Mozilla/5.0+(iPhone;+CPU+iPhone+OS+17_1+like+Mac+OS+X)+AppleWebKit/605.1.15+(KHTML,+like+Gecko)+Mobile/15E148",
    "Mozilla/5.0+(Windows+NT+6.1;+WOW64;+Trident/7.0;+rv:11.0)+like+Gecko",
    "curl/8.4.0",
    "Mozilla/5.0+(compatible;+bingbot/2.0;++http://www.bing.com/bingbot.htm)",
]
STEMS = ["/", "/index.aspx", "/news/list.aspx", "/news/detail.aspx", "/api/orders", "/login.aspx",
         "/static/site.css", "/static/app.js", "/images/logo.png", "/favicon.ico", "/search.aspx"]
QUERIES = ["-", "-", "-", "id=1024", "page=2&size=20", "q=iis+log", "ReturnUrl=%2Fadmin",
           "q=%E6%97%A5%E5%BF%97&page=1"]
METHODS = ["GET"] * 8 + ["POST", "HEAD"]
STATUS = [("200", "0", "0")] * 12 + [("304", "0", "0"), ("404", "0", "2"), ("500", "0", "64"),
                                      ("401", "2", "5")]
USERS = ["-"] * 9 + ["CONTOSO\\admin"]


def header(day):
    return ("#Software: Microsoft Internet Information Services 10.0\r\n#Version: 1.0\r\n"
            f"#Date: 2017-11-{day:02d} 00:00:00\r\n#Fields: {FIELDS}\r\n")


QUERY_FIELD = 5  # cs-uri-query, the field a real request line can have at any length


def padded_query(query, more):
    """`query` made `more` bytes longer, as one more parameter when there is room for one."""
    base = ("" if query == "-" else query + "&") + "pad="
    want = len(query) + more
    return base + "x" * (want - len(base)) if len(base) <= want else query + "x" * more


def fill_to_exact_length(path, target):
    """Makes the file at `path`, which holds at most `target` bytes, exactly `target` bytes long:
    an unfinished last line is cut off and the last request line lengthened by what is missing."""
    size = os.path.getsize(path)
    with open(path, "r+b") as f:
        start = max(0, size - 65536)  # the last request line is in the last directive block
        f.seek(start)
        tail = f.read()
        tail = tail[:tail.rfind(b"\r\n") + 2 if b"\r\n" in tail else 0]
        end = len(tail)  # walk back from the end to the last line that is not a directive
        while True:
            newline = tail.rfind(b"\r\n", 0, max(end - 2, 0))
            if end == 0 or (newline < 0 and start > 0):
                sys.exit(f"{path}: {target} bytes leave no room for a request line")
            begin = newline + 2 if newline >= 0 else 0
            if not tail.startswith(b"#", begin):
                break
            end = begin
        fields = tail[begin:end - 2].decode("ascii").split(" ")
        fields[QUERY_FIELD] = padded_query(fields[QUERY_FIELD], target - start - len(tail))
        f.seek(start + begin)
        f.write((" ".join(fields) + "\r\n").encode("ascii") + tail[end:])
        f.truncate()
    if os.path.getsize(path) != target:
        sys.exit(f"{path}: {os.path.getsize(path)} bytes instead of {target}")


def main():
    args = sys.argv[1:]
    exact = args[:1] == ["--bytes"]
    if exact:
        target, path, args = int(args[1]), args[2], args[3:]
    else:
        path, target, args = args[0], int(float(args[1]) * 1024 * 1024), args[2:]
    rng = random.Random(int(args[0]) if args else 1124)
    clients = [f"{rng.randint(1, 223)}.{rng.randint(0, 255)}.{rng.randint(0, 255)}.{rng.randint(1, 254)}"
               for _ in range(485)]
    clients += [f"2001:db8:{rng.randint(0, 0xffff):x}::{rng.randint(1, 0xffff):x}" for _ in range(15)]
    # One block of varied lines, reused with a different date each time: fast and realistic.
    lines = []
    for i in range(20000):
        status, sub, win32 = rng.choice(STATUS)
        second = i * 86400 // 20000
        lines.append(" ".join([
            "{date}", f"{second // 3600:02d}:{second // 60 % 60:02d}:{second % 60:02d}", "10.0.0.5",
            rng.choice(METHODS), rng.choice(STEMS), rng.choice(QUERIES), rng.choice(["80", "443"]),
            rng.choice(USERS), rng.choice(clients), rng.choice(AGENTS), status, sub, win32,
            str(int(rng.expovariate(1 / 120)))]))
    block = "\r\n".join(lines) + "\r\n"
    written = 0
    with open(path, "wb") as out:
        day = 1
        while written < target:
            chunk = (header(day % 28 + 1) + block.replace("{date}", f"2017-11-{day % 28 + 1:02d}"))
            last = written + len(chunk) >= target
            if last:  # end on a whole line
                chunk = chunk[: chunk.rfind("\r\n", 0, max(target - written, 2)) + 2]
            out.write(chunk.encode("ascii"))
            written += len(chunk)
            if last:
                break
            day += 1
    if exact:
        fill_to_exact_length(path, target)


if __name__ == "__main__":
    main()
