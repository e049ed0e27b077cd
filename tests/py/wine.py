"""The Windows build run under Wine: a prefix of its own, made ready once, and
the programs' output taken through files (Wine's helper processes hold an
inherited pipe open for a while after the program has ended)."""

import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WINDOWS_BUILD = os.path.abspath(os.environ.get("BREVANE_WINDOWS_BUILD",
                                               os.path.join(HERE, "..", "..", "build-windows")))
VIEWER_EXE = os.path.join(WINDOWS_BUILD, "brevane.exe")
TOOL_EXE = os.path.join(WINDOWS_BUILD, "brevane-tool.exe")
PREFIX = os.path.abspath(os.environ.get("WINEPREFIX", os.path.join(WINDOWS_BUILD, "wine")))


def env(base=None):
    """base (or this process's environment) with the prefix and quiet Wine."""
    result = dict(os.environ if base is None else base)
    result["WINEPREFIX"] = PREFIX
    result["WINEDEBUG"] = "-all"
    result["WINEDLLOVERRIDES"] = "mscoree=;mshtml="  # no Mono or Gecko prompts
    return result


def ready_prefix():
    """Makes the prefix once (a fresh one would print its first-run lines),
    then keeps its server running for 30 s past the last program, so that
    each start takes a quarter of a second instead of more than one."""
    marker = os.path.join(PREFIX, ".brevane-ready")
    with tempfile.TemporaryFile() as out:
        quiet = env()
        quiet.pop("DISPLAY", None)
        if not os.path.exists(marker):
            subprocess.run(["wineboot", "-i"], env=quiet, stdout=out, stderr=out, check=True, timeout=300)
            subprocess.run(["wineserver", "-w"], env=quiet, stdout=out, stderr=out, timeout=300)
            with open(marker, "w"):
                pass
        subprocess.run(["wineserver", "-p30"], env=quiet, stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                       timeout=60)


def run(exe, *args, cwd=None, timeout=60, stdin=b"", variables=None):
    """(status, stdout, stderr) of exe under Wine, the output as bytes; stdin:
    the bytes of its standard input, from a file as the output goes to one;
    variables are set in its environment."""
    with tempfile.TemporaryFile() as given, tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        given.write(stdin)
        given.seek(0)
        status = subprocess.run(["wine", exe, *args], cwd=cwd, env=dict(env(), **(variables or {})), stdin=given,
                                stdout=out, stderr=err, timeout=timeout).returncode
        out.seek(0)
        err.seek(0)
        return status, out.read(), err.read()
