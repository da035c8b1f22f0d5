#!/usr/bin/env python3
"""screenshot_html_report.py PAGE PNG [DIRECTORY]: a picture of an HTML
report in headless chromium, with DIRECTORY (a name in its tree) unfolded,
for the README."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

page, picture = os.path.abspath(sys.argv[1]), sys.argv[2]
driver = browser.start(1360, 760)
try:
    driver.get("file://" + page)
    if not browser.wait_ready(driver):
        browser.fail("the page never became usable")
    if len(sys.argv) > 3:
        driver.execute_script("""
            var name = arguments[0];
            document.querySelectorAll('#tree .dir').forEach(function (label) {
              if (label.querySelector('.dname').textContent === name)
                label.parentNode.querySelector('.fold').click();
            });""", sys.argv[3])
    driver.save_screenshot(picture)
finally:
    driver.quit()
