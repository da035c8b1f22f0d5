# Headless chromium through selenium, for the tests and measurements of
# the HTML report.  Nothing is downloaded: Debian's chromium and
# chromedriver are named by their paths.
import json
import os
import sys

CHROMIUM = os.environ.get("TARVIK_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("TARVIK_CHROMEDRIVER", "/usr/bin/chromedriver")


class BrowserMissing(Exception):
    pass


def start(width=1400, height=900):
    """A headless chromium; BrowserMissing says why none could be started."""
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError as e:
        raise BrowserMissing("python3-selenium is not installed (%s)" % e)
    for path in (CHROMIUM, CHROMEDRIVER):
        if not os.access(path, os.X_OK):
            raise BrowserMissing("%s is missing (Debian packages chromium and chromium-driver)" % path)
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-default-apps",
                "--disable-extensions", "--window-size=%d,%d" % (width, height)):
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # chromium refuses its sandbox to root
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    try:
        return webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)
    except Exception as e:
        raise BrowserMissing("headless chromium did not start: %s" % str(e).strip().splitlines()[0])


def requests_made(driver):
    """Every URL the page asked the network layer for, from the performance log."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def wait_ready(driver, timeout=30):
    """True once the page's script has built the page; False when it never
    did (the console says why, in driver.get_log("browser"))."""
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.support.ui import WebDriverWait
    try:
        WebDriverWait(driver, timeout).until(
            lambda d: d.execute_script("return document.body && document.body.dataset.ready === 'true'"))
        return True
    except TimeoutException:
        return False


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)
