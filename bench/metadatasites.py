#!/usr/bin/env python3
"""Where a program's metadata operations on one mount come from: its system
calls that reach the mount, grouped by the code that made them (file:line, the
inlined frames too), with the file system requests each group caused.

    metadatasites.py --strace FILE --mount DIR [--requests FILE] [--entries N]
                     [--depth N]

FILE is the output of `strace -f -k -ttt -T -o FILE PROGRAM...`, with at least
the calls that name, open or close files (the default set is fine). A call
counts when it names a path under DIR or a descriptor opened there. With
--requests (the log of slowfs.py mount --requests), each request of the file
system is given to the call that the same thread was inside at that moment.
--entries divides by the entries of the directory listed; --depth is how many
frames of the program's own code are shown per site (default 4).
"""

import argparse
import bisect
import collections
import os
import re
import subprocess

# "PID TIME name(arguments) = result <duration>", or the halves of a call that
# another thread interrupted.
CALL = re.compile(r"^(\d+) +(\d+\.\d+) (\w+)\((.*)\) += (-?\d+|\?)(?: [A-Z]\w*(?: \(.*?\))?)? <([\d.]+)>$")
UNFINISHED = re.compile(r"^(\d+) +(\d+\.\d+) (\w+)\((.*) <unfinished \.\.\.>$")
RESUMED = re.compile(r"^(\d+) +(\d+\.\d+) <\.\.\. (\w+) resumed>(.*)\) += (-?\d+|\?).*<([\d.]+)>$")
LATE = 0.1  # seconds after its call that a request may be read at most
FRAME = re.compile(r"^ > (\S+?)\((.*)\) \[0x([0-9a-f]+)\]$")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')

PATH_FIRST = {"open", "stat", "lstat", "access", "readlink", "statfs", "newstat", "newlstat",
              "truncate", "getxattr", "lgetxattr", "listxattr", "llistxattr", "execve",
              "chdir", "mkdir", "rmdir", "unlink"}
DIRFD_FIRST = {"openat", "openat2", "newfstatat", "fstatat64", "statx", "readlinkat",
               "faccessat", "faccessat2", "mkdirat", "unlinkat", "renameat", "renameat2",
               "utimensat", "fchmodat", "fchownat", "name_to_handle_at"}
FD_FIRST = {"getdents64", "getdents", "fstat", "newfstat", "fstatfs", "fstatfs64", "lseek",
            "fchdir", "fgetxattr", "flistxattr", "fcntl", "read", "pread64"}
OPENS = {"open", "openat", "openat2", "creat"}


class Call:
    def __init__(self, pid, start, name, arguments, result, duration):
        self.pid, self.start, self.name = pid, float(start), name
        self.arguments, self.duration = arguments, float(duration)
        self.result = None if result == "?" else int(result)
        self.frames = []
        self.requests = collections.Counter()


def read_calls(path):
    calls, pending, last = [], {}, None
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            frame = FRAME.match(line)
            if frame:
                if last is not None:
                    last.frames.append((frame.group(1), frame.group(2), int(frame.group(3), 16)))
                continue
            last = None
            found = CALL.match(line)
            if found:
                last = Call(*found.groups())
                calls.append(last)
                continue
            found = UNFINISHED.match(line)
            if found:
                pending[found.group(1)] = found.groups()
                continue
            found = RESUMED.match(line)
            if found and found.group(1) in pending:
                pid, start, name, head = pending.pop(found.group(1))
                finished = float(found.group(2)) + float(found.group(6))
                last = Call(pid, start, name, head + found.group(4), found.group(5),
                            finished - float(start))
                calls.append(last)
    calls.sort(key=lambda c: c.start)
    return calls


def first_argument(call):
    return call.arguments.split(",", 1)[0].strip()


def first_string(call):
    found = STRING.search(call.arguments)
    return None if found is None else found.group(1)


def on_mount(calls, mount):
    """The calls that reach the mount, following the descriptors opened on it."""
    mount = os.path.realpath(mount).rstrip("/")
    under = lambda p: p is not None and (p == mount or p.startswith(mount + "/"))
    descriptors, reached = set(), []
    for call in calls:
        if call.name == "execve":
            descriptors.clear()
        touches = False
        if call.name in PATH_FIRST:
            touches = under(first_string(call))
        elif call.name in DIRFD_FIRST:
            dirfd, path = first_argument(call), first_string(call)
            touches = (dirfd.isdigit() and int(dirfd) in descriptors and
                       not (path or "").startswith("/")) or under(path)
        elif call.name in FD_FIRST:
            fd = first_argument(call)
            touches = fd.isdigit() and int(fd) in descriptors
        if call.name == "close":
            fd = first_argument(call)
            if fd.isdigit() and int(fd) in descriptors:
                descriptors.discard(int(fd))
                reached.append(call)
            continue
        if touches and call.result is not None and call.result >= 0:
            if call.name in OPENS or (call.name == "fcntl" and "F_DUPFD" in call.arguments):
                descriptors.add(call.result)
        if touches and not (call.name == "fcntl" or call.name in ("read", "pread64", "lseek")):
            reached.append(call)
    return reached


def give_requests(calls, requests_path):
    """Each request to the call its thread was inside when it came, or had made
    last (the trace of a request that needs no waiting can be read after its
    call has returned; a close sends its release after it)."""
    spans = collections.defaultdict(list)
    for call in calls:
        spans[call.pid].append(call)
    starts = {pid: [c.start for c in cs] for pid, cs in spans.items()}
    unplaced = collections.Counter()
    with open(requests_path) as f:
        for line in f:
            when, pid, opcode, _node = line.split()
            when = float(when)
            owner = None
            if pid in spans:
                i = bisect.bisect_right(starts[pid], when) - 1
                if i >= 0 and when <= spans[pid][i].start + spans[pid][i].duration + LATE:
                    owner = spans[pid][i]
            if owner is None:
                unplaced[opcode] += 1
            else:
                owner.requests[opcode] += 1
    return unplaced


class Sites:
    """file:line chains of a program's return addresses, by addr2line."""

    def __init__(self, depth):
        self.depth, self.cache = depth, {}

    def lines(self, binary, address):
        key = (binary, address)
        if key not in self.cache:
            # The call's own line: one byte before the return address.
            output = subprocess.run(["addr2line", "-f", "-i", "-C", "-e", binary,
                                     hex(address - 1)], capture_output=True, text=True).stdout
            rows = output.strip().split("\n")
            self.cache[key] = [(rows[i], rows[i + 1]) for i in range(0, len(rows) - 1, 2)]
        return self.cache[key]

    def site(self, call, binaries):
        chain = []
        for binary, _symbol, address in call.frames:
            if os.path.realpath(binary) not in binaries:
                continue
            for function, where in self.lines(binary, address):
                if "/usr/include/" in where or where.startswith("??"):
                    continue
                chain.append(f"{short_path(where)} {short_function(function)}")
        return tuple(chain[:self.depth])


def short_path(where):
    where = re.sub(r" \(discriminator \d+\)", "", where)
    for top in ("/platform/", "/dialog/", "/main/", "/include/"):
        if top in where:
            return where[where.index(top) + 1:]
    return os.path.basename(where)


def short_function(function):
    """A demangled name without its namespace, parameters and template arguments;
    a lambda as {lambda#N} of the function it is in."""
    function = function.replace("(anonymous namespace)::", "").replace("fileopen::", "")
    function = function.replace("[abi:cxx11]", "").replace(" [clone .isra.0]", "")
    out, depth = [], 0
    for c in function:
        if c in "(<":
            depth += 1
        elif c in ")>":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return re.sub(r"\{lambda#", "{lambda#", "".join(out)).removesuffix(" const")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--strace", required=True)
    parser.add_argument("--mount", required=True)
    parser.add_argument("--requests")
    parser.add_argument("--entries", type=int)
    parser.add_argument("--depth", type=int, default=4)
    parser.add_argument("--binary", action="append", default=[],
                        help="whose frames make the sites (default: any under the build"
                             " directory of the strace's program)")
    options = parser.parse_args()

    calls = on_mount(read_calls(options.strace), options.mount)
    unplaced = give_requests(calls, options.requests) if options.requests else None
    binaries = {os.path.realpath(b) for b in options.binary}
    if not binaries:
        binaries = {os.path.realpath(b) for c in calls for b, _, _ in c.frames
                    if not b.startswith(("/usr/lib", "/lib"))}
    sites = Sites(options.depth)
    groups = collections.OrderedDict()
    for call in calls:
        key = (call.name, sites.site(call, binaries))
        group = groups.setdefault(key, {"calls": 0, "requests": collections.Counter()})
        group["calls"] += 1
        group["requests"].update(call.requests)

    per = (lambda n: f"{n / options.entries:.3f}") if options.entries else (lambda n: "")
    total_calls = sum(g["calls"] for g in groups.values())
    total_requests = sum(sum(g["requests"].values()) for g in groups.values())
    print(f"calls reaching {options.mount}: {total_calls} {per(total_calls)}" +
          (f"; requests (of every kind) given to them: {total_requests} {per(total_requests)}" if unplaced is not None
           else ""))
    if unplaced:
        print("requests in no traced call: " +
              ", ".join(f"{k} {n}" for k, n in sorted(unplaced.items())))
    order = sorted(groups.items(), key=lambda item: -item[1]["calls"])
    for (name, chain), group in order:
        requests = ", ".join(f"{k} {n}" for k, n in sorted(group["requests"].items()))
        print(f"\n{group['calls']:7d} {per(group['calls']):>7} {name}" +
              (f"   -> {requests} ({per(sum(group['requests'].values()))} per entry)"
               if requests and options.entries else f"   -> {requests}" if requests else ""))
        for frame in chain or ("(no frame of the program)",):
            print(f"                  {frame}")


if __name__ == "__main__":
    main()
