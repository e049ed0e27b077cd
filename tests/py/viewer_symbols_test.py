"""The viewer reaches the video library through six functions and no others,
plus SDL_GetError for the one line it writes when the window cannot open and
SDL_VideoDriverName to tell a window nobody sees; the tool, which opens no
window, links no video library at all."""

import subprocess
import unittest

from xsession import TOOL, VIEWER

ALLOWED = {"SDL_SetVideoMode", "SDL_WM_SetCaption", "SDL_PollEvent", "SDL_GetTicks", "SDL_MapRGB", "SDL_Flip",
           "SDL_GetError", "SDL_VideoDriverName"}


def needed(program):
    """The shared libraries program names, as the dynamic loader loads them."""
    out = subprocess.run(["readelf", "--dynamic", "--wide", program], capture_output=True, text=True,
                         check=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in out.splitlines() if "(NEEDED)" in line]


class ViewerSymbolsTest(unittest.TestCase):
    def test_only_the_six_video_functions_and_the_error_text(self):
        out = subprocess.run(["nm", "-D", "--undefined-only", VIEWER], capture_output=True, text=True,
                             check=True).stdout
        used = {line.split()[-1].split("@")[0] for line in out.splitlines() if "SDL_" in line}
        self.assertEqual(used, ALLOWED)

    def test_the_tool_links_no_video_library(self):
        # Under sdl12-compat, merely linking libSDL makes a process load SDL 2
        # at start, which aborts where memory is short.
        self.assertTrue(any(name.startswith("libSDL") for name in needed(VIEWER)), needed(VIEWER))
        libraries = needed(TOOL)
        self.assertIn("libpng16.so.16", libraries)
        self.assertEqual([name for name in libraries if "SDL" in name], [], libraries)
        out = subprocess.run(["nm", "-D", "--undefined-only", TOOL], capture_output=True, text=True,
                             check=True).stdout
        self.assertNotIn("SDL_", out)


if __name__ == "__main__":
    unittest.main()
