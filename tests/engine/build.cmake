# The program's window tests need a real display.
zvn_xvfb_test(engine_xvfb)
