"""Runs the tests' Python scripts one after another in one process.

A test program starts it once and sends it each script to run: starting
Python with numpy, scipy and GDAL cost half a second a call, and a suite makes
hundreds. Each script runs as if started on its own: its own globals, the
arguments the shell would have given it, the caller's folder, what it prints
on either stream and its exit status sent back.

Request (one line): the caller's folder, a tab, the script's path, a tab, its
arguments as shell text. Reply: "STATUS LENGTH\\n" and LENGTH bytes of output.
"""

import contextlib
import gc
import io
import os
import runpy
import shlex
import sys
import traceback

import numpy  # noqa: F401  (loaded once for every script)
import scipy.ndimage  # noqa: F401
from osgeo import gdal


def run(folder, script, args):
    out = io.StringIO()
    status = 0
    saved_argv, saved_path = sys.argv, list(sys.path)
    exceptions = gdal.GetUseExceptions()
    try:
        os.chdir(folder)
        sys.argv = [script] + shlex.split(args)
        sys.path.insert(0, os.path.dirname(script))
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
            try:
                runpy.run_path(script, run_name="__main__")
            except SystemExit as end:
                if end.code is None:
                    status = 0
                elif isinstance(end.code, int):
                    status = end.code
                else:
                    print(end.code, file=sys.stderr)
                    status = 1
            except BaseException:  # as Python itself reports an uncaught error
                traceback.print_exc()
                status = 1
    except Exception:  # a folder gone, arguments the shell would refuse
        out.write(traceback.format_exc())
        status = 2
    finally:
        sys.argv = saved_argv
        sys.path[:] = saved_path
        if exceptions:
            gdal.UseExceptions()
        else:
            gdal.DontUseExceptions()
        gc.collect()  # datasets a script left open are closed before the reply
    return status, out.getvalue().encode("utf-8", "surrogateescape")


def main():
    requests = sys.stdin.buffer
    # Replies on a descriptor of their own: what a library writes to the
    # standard output goes to the standard error instead of into a reply.
    replies = os.fdopen(os.dup(1), "wb")
    os.dup2(2, 1)
    for line in requests:
        fields = line.decode("utf-8", "surrogateescape").rstrip("\n").split("\t", 2)
        if len(fields) != 3:
            status, output = 2, b"bad request\n"
        else:
            status, output = run(*fields)
        replies.write(b"%d %d\n" % (status, len(output)))
        replies.write(output)
        replies.flush()


main()
