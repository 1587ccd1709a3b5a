# The tests that need a real display.
zvn_xvfb_test(platform_os_xvfb)
