"""Writing a generator's output so that a run that fails leaves the output it had before.

A generator writes into a fresh folder beside its output folder; only when everything is written
does each entry it makes take the place of the old one there (a rename each, on the same disk).
Anything else in the output folder stays as it is.
"""
import contextlib
import os
import shutil
import tempfile


def _remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


@contextlib.contextmanager
def staged(out, entries):
    """Yields a fresh, empty folder to write the `entries` (names of files or folders directly in
    `out`) into. When the block ends without an error, each entry takes the place of its old one
    in `out` (an entry the run did not make is removed there); when it fails, `out` is not touched
    and the fresh folder goes."""
    out = os.path.abspath(out)
    parent = os.path.dirname(out)
    os.makedirs(parent, exist_ok=True)
    fresh = tempfile.mkdtemp(prefix="." + os.path.basename(out) + ".new-", dir=parent)
    umask = os.umask(0)
    os.umask(umask)
    os.chmod(fresh, 0o777 & ~umask)  # a folder as any other the generator makes, not mkdtemp's 0700
    try:
        yield fresh
        os.makedirs(out, exist_ok=True)
        old = tempfile.mkdtemp(prefix="." + os.path.basename(out) + ".old-", dir=parent)
        for name in entries:
            if os.path.lexists(os.path.join(out, name)):
                os.rename(os.path.join(out, name), os.path.join(old, name))
            if os.path.lexists(os.path.join(fresh, name)):
                os.rename(os.path.join(fresh, name), os.path.join(out, name))
        shutil.rmtree(old)
    finally:
        _remove(fresh)
