"""The viewer reaches the video library through six functions and no others,
plus SDL_GetError for the one line it writes when the window cannot open and
SDL_VideoDriverName to tell a window nobody sees."""

import subprocess
import unittest

from xsession import VIEWER

ALLOWED = {"SDL_SetVideoMode", "SDL_WM_SetCaption", "SDL_PollEvent", "SDL_GetTicks", "SDL_MapRGB", "SDL_Flip",
           "SDL_GetError", "SDL_VideoDriverName"}


class ViewerSymbolsTest(unittest.TestCase):
    def test_only_the_six_video_functions_and_the_error_text(self):
        out = subprocess.run(["nm", "-D", "--undefined-only", VIEWER], capture_output=True, text=True,
                             check=True).stdout
        used = {line.split()[-1].split("@")[0] for line in out.splitlines() if "SDL_" in line}
        self.assertEqual(used, ALLOWED)


if __name__ == "__main__":
    unittest.main()
