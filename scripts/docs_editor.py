#!/usr/bin/python3
"""Makes docs/editor.png: the page's level editor on the sample data set
(?demo) after a few edits, as headless Chromium shows it in a 1280 x 800
window: a mirrored hill raised across the water, a building placed, the
units of owner 1 selected, the changes compared with the level as it was
read, the heights view with contour lines, the brush ring under the pointer.
Usage: docs_editor.py SITE OUTPUT (SITE: the page's build, from make web)."""

import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def main(site, output):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="brevane-docs-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ["--headless=new", "--force-device-scale-factor=1", "--hide-scrollbars",
                     "--user-data-dir=" + profile]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
        driver.get("http://127.0.0.1:%d/index.html?demo" % server.server_address[1])
        wait(driver, "window.brevane && window.brevane.frames >= 2")
        driver.find_element(By.ID, "edit").click()
        wait(driver, "window.brevane.editing")
        left, top = driver.execute_script(
            "const b = document.getElementById('map').getBoundingClientRect(); return [b.left, b.top];")

        def at(x, y):
            actions = ActionChains(driver, duration=0)
            actions.w3c_actions.pointer_action.move_to_location(round(left + x), round(top + y))
            return actions

        def fill(field, text):
            element = driver.find_element(By.ID, field)
            element.clear()
            element.send_keys(text)

        fill("brush-radius", "7")
        fill("brush-strength", "250")
        Select(driver.find_element(By.ID, "brush-falloff")).select_by_value("smooth")
        Select(driver.find_element(By.ID, "symmetry")).select_by_value("lr")
        stroke = at(6 * 40, 6 * 92)
        stroke.w3c_actions.pointer_action.pointer_down()
        for i in range(1, 12):
            stroke.w3c_actions.pointer_action.move_to_location(round(left + 6 * (40 + i)), round(top + 6 * (92 - i)))
        stroke.w3c_actions.pointer_action.pointer_up()
        stroke.perform()
        driver.find_element(By.ID, "tool-place").click()
        Select(driver.find_element(By.ID, "place-kind")).select_by_value("building")
        fill("place-owner", "1")
        click = at(6 * 52, 6 * 80)
        click.w3c_actions.pointer_action.click()
        click.perform()
        driver.find_element(By.ID, "tool-select").click()
        driver.execute_script("document.querySelector('.select-owner[data-owner=\"1\"]').click()")
        Select(driver.find_element(By.ID, "compare")).select_by_value("folder")
        driver.find_element(By.ID, "tool-raise").click()
        fill("contour-interval", "250")
        driver.find_element(By.ID, "contours").click()
        driver.find_element(By.ID, "view-heights").click()
        wait(driver, "window.brevane.heightsShown")
        driver.execute_script("document.getElementById('panel').scrollTop = 0")
        at(6 * 90, 6 * 100).perform()
        time.sleep(0.3)
        driver.save_screenshot(output)
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def wait(driver, condition, seconds=30):
    end = time.monotonic() + seconds
    while not driver.execute_script("return !!(" + condition + ");"):
        if time.monotonic() > end:
            raise SystemExit("docs: the page never got to " + condition)
        time.sleep(0.05)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
    print("docs: wrote " + sys.argv[2])
