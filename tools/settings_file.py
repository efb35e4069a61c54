"""Sondarix's settings file edited key by key, read as Sondarix reads it.

Sections and keys match as Sondarix matches them: case-insensitively, blanks
and tabs around the names trimmed, the first section and the first key of a
name counting. A value reads as Sondarix reads it: blanks trimmed, then one
pair of enclosing quotes removed, so `Baud Rate=""` is an empty value.

Only the keys set change; every other line stays byte for byte with its line
end: comments, blank lines, and bytes that no code page defines (the file is
Windows-1254 text, worked on as bytes). A key that is new goes after the
section's last entry, a section that is new at the end, with the file's own
line end. A UTF-8 byte-order mark an editor put before the first section is
dropped: Sondarix would take it for part of the section's name and never find
that section.

The file is replaced whole through a temporary file beside it, with the old
file's mode and owner (it may hold the NTRIP password); a file that its user
may not write is left as it is. A name that is a
symbolic link is written where the link points, as a shell's redirection
writes, whether that file exists yet or not, and the link stays.
"""
import errno
import os
import tempfile

BYTE_ORDER_MARK = b"\xef\xbb\xbf"
BLANKS = b" \t"
# Links followed at most, as the system follows them in one path.
MAX_LINKS = 40


class SettingsFileError(Exception):
    """One line that says which file and what went wrong."""


def _trim(text):
    return text.strip(BLANKS)


def _same(a, b):
    # The names asked for are ASCII; bytes.lower() folds ASCII alone, and a
    # non-ASCII letter never folds to an ASCII one in Windows-1254 either.
    return _trim(a).lower() == _trim(b).lower()


def _section_name(line):
    text = _trim(line)
    if not text.startswith(b"["):
        return None
    return _trim(text[1:].partition(b"]")[0])


def _key_name(line):
    text = _trim(line)
    if not text or text[:1] in (b";", b"[") or b"=" not in line:
        return None
    return _trim(line.partition(b"=")[0])


def _value_of(line):
    """The value as Sondarix reads it."""
    value = _trim(line.partition(b"=")[2])
    if len(value) >= 2 and value[:1] in (b'"', b"'") and value[-1:] == value[:1]:
        value = value[1:-1]
    return value


def link_target(path):
    """The name a write through `path` reaches: each link followed to the name
    it holds, relative to the link's folder, whether that exists or not."""
    for _ in range(MAX_LINKS):
        try:
            held = os.readlink(path)
        except OSError as error:
            if error.errno in (errno.EINVAL, errno.ENOENT):  # no link, or no such name yet
                return path
            raise
        path = os.path.join(os.path.dirname(path), held)
    raise OSError(errno.ELOOP, os.strerror(errno.ELOOP), path)


class SettingsFile:
    def __init__(self, path):
        self.path = path
        try:
            with open(path, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            data = b""
        except OSError as error:
            raise SettingsFileError("cannot read %s: %s" % (path, error.strerror)) from None
        if data.startswith(BYTE_ORDER_MARK):
            data = data[len(BYTE_ORDER_MARK):]
        # [text, line end]; the last line may have none.
        self.lines = []
        start = 0
        while start < len(data):
            cr, lf = data.find(b"\r", start), data.find(b"\n", start)
            ends = [i for i in (cr, lf) if i >= 0]
            if not ends:
                self.lines.append([data[start:], b""])
                break
            end = min(ends)
            size = 2 if data[end:end + 2] == b"\r\n" else 1
            self.lines.append([data[start:end], data[end:end + size]])
            start = end + size
        self.line_end = next((end for _, end in self.lines if end), b"\r\n")

    def _section(self, section):
        """[begin, end) of the first section of that name, begin its header; None when there is none."""
        for begin, (text, _) in enumerate(self.lines):
            name = _section_name(text)
            if name is not None and _same(name, section):
                end = begin + 1
                while end < len(self.lines) and _section_name(self.lines[end][0]) is None:
                    end += 1
                return begin, end
        return None

    def _key(self, section, key):
        found = self._section(section)
        if found:
            for i in range(found[0] + 1, found[1]):
                name = _key_name(self.lines[i][0])
                if name is not None and _same(name, key):
                    return i
        return None

    def _insert(self, at, text):
        if at > 0 and not self.lines[at - 1][1]:
            self.lines[at - 1][1] = self.line_end
        self.lines.insert(at, [text, self.line_end])

    def value(self, section, key):
        """The value as Sondarix reads it, as bytes; None without the key."""
        i = self._key(section.encode("cp1254"), key.encode("cp1254"))
        return None if i is None else _value_of(self.lines[i][0])

    def set(self, section, key, value):
        """Sets the key; a key the file holds keeps its spelling and padding."""
        section, key, value = (text.encode("cp1254") for text in (section, key, value))
        i = self._key(section, key)
        if i is not None:
            text = self.lines[i][0]
            self.lines[i][0] = text[:text.index(b"=") + 1] + value
            return
        found = self._section(section)
        if found:
            # After the section's last entry, before the blank lines that part it from the next.
            at = found[1]
            while at > found[0] + 1 and not _trim(self.lines[at - 1][0]):
                at -= 1
            self._insert(at, key + b"=" + value)
            return
        if self.lines and _trim(self.lines[-1][0]):
            self._insert(len(self.lines), b"")
        self._insert(len(self.lines), b"[" + section + b"]")
        self._insert(len(self.lines), key + b"=" + value)

    def complete(self, section, keys):
        """Sets the keys that are missing or that Sondarix reads as empty; the others keep their values."""
        for key, value in keys:
            if not self.value(section, key):
                self.set(section, key, value)

    def remove_section(self, section):
        """Every section of that name goes, so that no stale copy is found later."""
        while True:
            found = self._section(section.encode("cp1254"))
            if not found:
                return
            del self.lines[found[0]:found[1]]

    def save(self):
        """Replaces the file whole; on failure the old file stays as it was.
        Makes the file's folder when it is missing, and returns it then."""
        try:
            target = link_target(self.path)
            folder = os.path.dirname(target) or "."
            made = None if os.path.isdir(folder) else folder
            os.makedirs(folder, exist_ok=True)
            try:
                old = os.stat(target)
            except FileNotFoundError:
                old = None
            fd, temporary = tempfile.mkstemp(prefix=os.path.basename(target) + ".", suffix=".tmp", dir=folder)
        except OSError as error:
            raise SettingsFileError("cannot write %s: %s" % (self.path, error.strerror)) from None
        try:
            # A file its user may not write is refused, as a shell's
            # redirection refuses it, though the folder allows the rename.
            # (Checked once the temporary file is made, so that a read-only
            # file system gives its own reason.)
            with os.fdopen(fd, "wb") as f:
                if old is not None and not os.access(target, os.W_OK, effective_ids=True):
                    raise OSError(errno.EACCES, os.strerror(errno.EACCES), target)
                f.write(b"".join(text + end for text, end in self.lines))
                f.flush()
                if old is None:
                    umask = os.umask(0)
                    os.umask(umask)
                    os.fchmod(f.fileno(), 0o666 & ~umask)
                else:
                    new = os.fstat(f.fileno())
                    if (new.st_uid, new.st_gid) != (old.st_uid, old.st_gid):
                        try:
                            os.fchown(f.fileno(), old.st_uid, old.st_gid)
                        except OSError as error:
                            raise SettingsFileError("cannot keep the owner of %s: %s"
                                                    % (target, error.strerror)) from None
                    os.fchmod(f.fileno(), old.st_mode & 0o7777)
                os.fsync(f.fileno())
            os.rename(temporary, target)
        except OSError as error:
            raise SettingsFileError("cannot write %s: %s" % (self.path, error.strerror)) from None
        finally:
            if os.path.exists(temporary):
                os.unlink(temporary)
        # The rename made lasting; it cannot be undone if this fails.
        try:
            directory = os.open(folder, os.O_RDONLY)
            try:
                os.fsync(directory)
            finally:
                os.close(directory)
        except OSError:
            pass
        return made
