# Compiles the Java side and the test program, then runs it on the JVM.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/launcher ${WORK}/classes)
file(GLOB_RECURSE java_side ${JAVA_SIDE}/*.java)
file(GLOB_RECURSE tests ${TEST_SOURCES}/*.java)
list(FILTER tests EXCLUDE REGEX "Launcher\\.java$")
execute_process(COMMAND ${JAVAC} -Xlint:all -Werror -d ${WORK}/classes ${java_side} ${tests} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javac failed on the Java side or the test program")
endif()
# The launcher alone is on the class path; the rest comes from a loader of its own.
execute_process(COMMAND ${JAVAC} -Xlint:all -Werror -d ${WORK}/launcher ${TEST_SOURCES}/quimbarra/jnitest/Launcher.java
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javac failed on the launcher")
endif()

set(env)
if(PRELOAD)
  # The JVM handles its own SIGSEGV (null checks, safepoints) and keeps
  # memory to the end; the sanitizer must leave both alone.
  set(env ${CMAKE_COMMAND} -E env LD_PRELOAD=${PRELOAD}
          "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:allow_user_segv_handler=1:abort_on_error=1")
endif()
execute_process(COMMAND ${env} ${JAVA} -Xss4m -cp ${WORK}/launcher quimbarra.jnitest.Launcher ${WORK}/classes ${LIBRARY} ${PROBE}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the JVM bridge test failed (exit ${rc})")
endif()
