#!/usr/bin/python3
"""A read-only FUSE passthrough that answers each metadata request after a delay,
as a network file system does (an NFS or sshfs home), and counts the requests it
serves by kind.

    slowfs.py mount SOURCE MOUNTPOINT --control SOCKET [--delay-ms MS]
                    [--no-entry-types] [--requests FILE]
    slowfs.py counts SOCKET      the counts so far, as JSON
    slowfs.py reset SOCKET       start counting from zero

`mount` stays in the foreground until the file system is unmounted (`umount
MOUNTPOINT` as root, `fusermount -u MOUNTPOINT` otherwise). The kernel keeps no
attributes, entries or failed lookups (attr_timeout, entry_timeout and
negative_timeout 0), so every stat of a path reaches this process, and requests
are served on many threads at once, so that a program that asks in parallel
waits in parallel. A directory lists each entry with its type (as NFS and sshfs
do), or with --no-entry-types without (DT_UNKNOWN). There are no extended
attributes: the kernel is told so once and asks no more.

The counts are those of the kernel's requests, by opcode (LOOKUP, GETATTR,
OPENDIR, READDIR, OPEN, READLINK, GETXATTR...), read from the FUSE library's
debug trace, and of the handlers that served them (one getattr for a LOOKUP or a
GETATTR). "metadata" sums the requests that ask about names and status
(METADATA below). --requests logs each request with its time and the thread that
asked, for bench/metadatasites.py. Runs with Debian's python3-fusepy (on libfuse2) and fuse3's fusermount.
"""

import argparse
import errno
import json
import os
import re
import socket
import socketserver
import stat
import sys
import threading
import time

# The kernel requests that ask the file system about names and status. Each that
# reaches a handler waits for the delay (the library answers a directory's later
# READDIRs from what the first read, and extended attributes are refused at once);
# reading file data, closing and forgetting do not wait.
METADATA = ("LOOKUP", "GETATTR", "SETATTR", "READLINK", "OPEN", "OPENDIR", "READDIR",
            "READDIRPLUS", "STATFS", "ACCESS", "GETXATTR", "LISTXATTR", "STATX")
# A request as the library's debug trace shows it.
REQUEST = re.compile(r"^unique: \d+, opcode: ([A-Z_?]+) \(\d+\), nodeid: (\d+), .*pid: (\d+)")


class Counts:
    def __init__(self):
        self.lock = threading.Lock()
        self.requests = {}
        self.handlers = {}

    def add(self, table, kind):
        with self.lock:
            table[kind] = table.get(kind, 0) + 1

    def reset(self):
        with self.lock:
            self.requests.clear()
            self.handlers.clear()

    def snapshot(self):
        with self.lock:
            requests, handlers = dict(self.requests), dict(self.handlers)
        return {
            "requests": dict(sorted(requests.items())),
            "handlers": dict(sorted(handlers.items())),
            "metadata": sum(n for kind, n in requests.items() if kind in METADATA),
        }


def read_trace(pipe, counts, stderr, log):
    """Counts the opcodes of the library's debug trace, and writes each request
    to `log` where there is one; passes on the library's other messages (its
    errors start with "fuse:")."""
    with os.fdopen(pipe, "r", errors="replace") as trace:
        for line in trace:
            found = REQUEST.match(line)
            if found:
                counts.add(counts.requests, found.group(1))
                if log is not None:
                    opcode, node, pid = found.groups()
                    log.write(f"{time.time():.6f} {pid} {opcode} {node}\n")
            elif line.startswith("fuse:"):
                stderr.write(line)
                stderr.flush()


def serve_control(path, counts):
    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            command = self.rfile.readline().decode().strip()
            if command == "reset":
                counts.reset()
                self.wfile.write(b"{}\n")
            elif command == "counts":
                self.wfile.write(json.dumps(counts.snapshot()).encode() + b"\n")
            else:
                self.wfile.write(json.dumps({"error": f"unknown command {command!r}"}).encode()
                                 + b"\n")

    if os.path.exists(path):
        os.unlink(path)
    server = socketserver.ThreadingUnixStreamServer(path, Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def type_of(entry):
    """The type bits of a directory entry, from the type the directory gives
    where it gives one (no stat)."""
    if entry.is_symlink():
        return stat.S_IFLNK
    if entry.is_dir(follow_symlinks=False):
        return stat.S_IFDIR
    if entry.is_file(follow_symlinks=False):
        return stat.S_IFREG
    return stat.S_IFMT(entry.stat(follow_symlinks=False).st_mode)


def passthrough(fusepy, source, delay, types, counts):
    FuseOSError = fusepy.FuseOSError

    def call(kind, operation, *arguments, **keywords):
        counts.add(counts.handlers, kind)
        time.sleep(delay)
        try:
            return operation(*arguments, **keywords)
        except OSError as error:
            raise FuseOSError(error.errno or errno.EIO) from None

    class SlowFs(fusepy.Operations):
        def host(self, path):
            return os.path.join(source, path.lstrip("/"))

        def getattr(self, path, fh=None):
            status = call("getattr", os.lstat, self.host(path))
            keys = ("st_mode", "st_ino", "st_nlink", "st_uid", "st_gid", "st_size",
                    "st_atime", "st_mtime", "st_ctime")
            attributes = {key: getattr(status, key) for key in keys}
            for key in ("st_atime", "st_mtime", "st_ctime"):
                attributes[key] = getattr(status, key + "_ns") / 1e9
            return attributes

        def readlink(self, path):
            return call("readlink", os.readlink, self.host(path))

        def access(self, path, mode):
            if not call("access", os.access, self.host(path), mode, follow_symlinks=False):
                raise FuseOSError(errno.EACCES)
            return 0

        def opendir(self, path):
            fd = call("opendir", os.open, self.host(path), os.O_RDONLY | os.O_DIRECTORY)
            os.close(fd)
            return 0

        def readdir(self, path, fh):
            entries = call("readdir", lambda: list(os.scandir(self.host(path))))
            if not types:
                return [".", ".."] + [entry.name for entry in entries]
            return [".", ".."] + [(entry.name, {"st_mode": type_of(entry), "st_ino": entry.inode()},
                                   0) for entry in entries]

        def open(self, path, flags):
            if flags & (os.O_WRONLY | os.O_RDWR | os.O_CREAT | os.O_TRUNC):
                raise FuseOSError(errno.EROFS)
            return call("open", os.open, self.host(path), os.O_RDONLY | os.O_NOFOLLOW)

        def read(self, path, size, offset, fh):
            return os.pread(fh, size, offset)

        def release(self, path, fh):
            os.close(fh)
            return 0

        def statfs(self, path):
            status = call("statfs", os.statvfs, self.host(path))
            keys = ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree",
                    "f_files", "f_flag", "f_frsize", "f_namemax")
            return {key: getattr(status, key) for key in keys}

        # No extended attributes, as on an sshfs or NFSv3 home: the kernel asks
        # once, is told the file system has none and asks no more.
        def getxattr(self, path, name, position=0):
            raise FuseOSError(errno.ENOSYS)

        def listxattr(self, path):
            raise FuseOSError(errno.ENOSYS)

    return SlowFs()


def mount(options):
    try:
        import fusepy
    except ImportError:
        sys.exit("slowfs: no fusepy here (tools/setup bench installs python3-fusepy and fuse3;"
                 " run this with /usr/bin/python3)")
    if not os.path.exists("/dev/fuse"):
        sys.exit("slowfs: no /dev/fuse here")
    source = os.path.realpath(options.source)
    counts = Counts()
    server = serve_control(options.control, counts)
    # The library writes its trace to standard error: that becomes a pipe that
    # a thread reads, and our own messages go to the standard error we had.
    stderr = os.fdopen(os.dup(2), "w")
    sys.stderr = stderr
    readable, writable = os.pipe()
    os.dup2(writable, 2)
    os.close(writable)
    log = open(options.requests, "a", buffering=1) if options.requests else None
    threading.Thread(target=read_trace, args=(readable, counts, stderr, log), daemon=True).start()
    try:
        fusepy.FUSE(passthrough(fusepy, source, options.delay_ms / 1000, options.entry_types, counts),
                    options.mountpoint, foreground=True, nothreads=False, debug=True, ro=True,
                    use_ino=True, attr_timeout=0, entry_timeout=0, negative_timeout=0,
                    fsname=f"slowfs:{source}", subtype="slowfs")
    finally:
        server.server_close()
        if os.path.exists(options.control):
            os.unlink(options.control)


def ask(path, command):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.connect(path)
        connection.sendall(command.encode() + b"\n")
        answer = b""
        while not answer.endswith(b"\n"):
            data = connection.recv(65536)
            if not data:
                break
            answer += data
    return answer.decode().strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    mounting = commands.add_parser("mount")
    mounting.add_argument("source")
    mounting.add_argument("mountpoint")
    mounting.add_argument("--control", required=True, help="the control socket to make")
    mounting.add_argument("--delay-ms", type=float, default=1.0,
                          help="milliseconds each metadata request waits (default 1)")
    mounting.add_argument("--requests", metavar="FILE",
                          help="write each request to FILE: wall-clock time, the asking"
                               " thread, opcode, node")
    mounting.add_argument("--no-entry-types", dest="entry_types", action="store_false",
                          help="list entries without their types (DT_UNKNOWN), as some"
                               " network file systems do")
    for name in ("counts", "reset"):
        commands.add_parser(name).add_argument("control")
    options = parser.parse_args()
    if options.command == "mount":
        mount(options)
    else:
        print(ask(options.control, options.command))


if __name__ == "__main__":
    main()
