# The layer test in a real window.
zvn_xvfb_test(layers_xvfb)
