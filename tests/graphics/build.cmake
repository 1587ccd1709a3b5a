# The screen tests that need a real display.
zvn_xvfb_test(graphics_xvfb)
