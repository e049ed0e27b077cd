"""A private X server and the means to drive the viewer's window in it."""

import os
import shlex
import subprocess
import tempfile
import time

from Xlib import X, display as xdisplay, protocol

BUILD = os.environ.get("BREVANE_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
VIEWER = os.path.abspath(os.environ.get("BREVANE_VIEWER", os.path.join(BUILD, "brevane")))
# Words before the viewer's path, for a viewer that runs through another
# program ("wine" for the Windows build).
LAUNCHER = shlex.split(os.environ.get("BREVANE_LAUNCHER", ""))
TOOL = os.path.abspath(os.path.join(BUILD, "brevane-tool"))


class XServer:
    """Xvfb on a display number it picks itself, its screen WIDTHxHEIGHTxDEPTH."""

    def __init__(self, screen="1024x1024x24"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.connection = xdisplay.Display(self.name)

    def close(self):
        self.connection.close()
        self.process.terminate()
        self.process.wait(10)

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def find_window(self, title, timeout=10.0):
        """The top-level window whose name is exactly title."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            root = self.connection.screen().root
            for window in root.query_tree().children:
                try:
                    if window.get_wm_name() == title:
                        return window
                except Exception:  # noqa: BLE001 -- the window went away while we looked
                    pass
            time.sleep(0.05)
        raise AssertionError("no window titled %r appeared" % title)

    def paint(self, window, rgb, width=768, height=768):
        """Fills the window from outside, as another program could: only the
        viewer's next frame brings its own picture back."""
        r, g, b = rgb
        gc = window.create_gc(foreground=(r << 16) | (g << 8) | b)
        window.fill_rectangle(gc, 0, 0, width, height)
        gc.free()
        self.connection.sync()

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env(), check=True, timeout=10)

    def close_request(self, window):
        """What a window manager sends when the user closes the window."""
        wm_protocols = self.connection.intern_atom("WM_PROTOCOLS")
        wm_delete = self.connection.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                             data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.connection.flush()

    def screenshot(self, window, width=768, height=768):
        """The window's pixels as r, g, b bytes, row by row."""
        image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        depth_bytes = len(data) // (width * height)
        assert depth_bytes == 4, "expected 32-bit pixels from a 24-bit screen"
        rgb = bytearray(width * height * 3)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        return bytes(rgb)


class Viewer:
    """The viewer running in folder on server."""

    def __init__(self, server, folder, env=None, prefix=()):
        """prefix: a command the viewer is run under (another user, say)."""
        # Files rather than pipes: a launcher's helpers may hold a pipe open
        # after the viewer has ended.
        self.out = tempfile.TemporaryFile()
        self.err = tempfile.TemporaryFile()
        self.process = subprocess.Popen([*prefix, *LAUNCHER, VIEWER], cwd=folder, env=env or server.env(),
                                        stdout=self.out, stderr=self.err)

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout=10):
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError("the viewer did not end within %s s" % timeout)
        out, err = self.output(self.out), self.output(self.err)
        self.out.close()
        self.err.close()
        return self.process.returncode, out, err

    @staticmethod
    def output(file):
        file.seek(0)
        return file.read().decode()

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()
        self.out.close()
        self.err.close()
