# The program's window tests need a real display and run under a virtual X
# server; everything else runs on SDL's dummy driver.
find_program(ZVN_XVFB_RUN xvfb-run)
if(ZVN_XVFB_RUN)
  add_test(NAME engine_xvfb
           COMMAND ${ZVN_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${ZVN_TARGET}> --gtest_filter=Xvfb*)
  set_tests_properties(engine_xvfb PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ZVN_XVFB=1;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/platform/os/lsan.supp"
    TIMEOUT 120)
endif()
