# What the tests that meet the Linux program from outside share: a check
# printed as one line, the failures so far, xdotool, a wait for what the
# program is to show, and the program's applications in AT-SPI's tree.
import subprocess
import time

import pyatspi

STEP_TIMEOUT = 20.0  # seconds for the program to show what an action asks for

failures = []


def check(what, ok, detail=""):
    print(("ok     " if ok else "FAILED ") + what + ("" if ok else ": " + detail), flush=True)
    if not ok:
        failures.append(what)
    return ok


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def wait_for(what, find, timeout=STEP_TIMEOUT, between=None, step=0.1):
    """What find() gives once it gives something, or None after timeout;
    between() runs before each look (a test that listens to events pumps
    them there)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if between:
            between()
        try:
            found = find()
        except Exception:  # the tree changes while it is walked
            found = None
        if found:
            return found
        time.sleep(step)
    return None


def applications_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            yield app
