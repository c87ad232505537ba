# The native bridge on a real JVM: the Java side and a Java test program load
# libquimbarra.so and the test's own JNI library (EngineProbe.cpp).
add_library(quimbarra_jnitest SHARED ${CMAKE_CURRENT_LIST_DIR}/EngineProbe.cpp)
target_link_libraries(quimbarra_jnitest PRIVATE quimbarra_shared)
target_include_directories(quimbarra_jnitest PRIVATE ${RAPIDJSON_INCLUDE} ${QB_JNI_INCLUDE} ${QB_JNI_MD_INCLUDE}
                           $<TARGET_PROPERTY:qengine,INTERFACE_INCLUDE_DIRECTORIES>)

# A library built with the address sanitizer needs its runtime loaded first into java.
set(_qb_jvm_preload "")
if(QB_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE _qb_jvm_preload OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# The JVM the library is loaded into runs on the library's processor: in a
# cross build, the sysroot's under the emulator (javac stays the build machine's).
if(CMAKE_CROSSCOMPILING)
  file(GLOB _qb_target_java ${CMAKE_SYSROOT}/usr/lib/jvm/java-17-openjdk-*/bin/java)
  if(NOT _qb_target_java)
    message(FATAL_ERROR "no Java 17 runtime in the sysroot ${CMAKE_SYSROOT}")
  endif()
  qb_target_program(_qb_java java-emulated ${_qb_target_java})
else()
  set(_qb_java ${Java_JAVA_EXECUTABLE})
endif()

add_test(NAME jni_bridge
         COMMAND ${CMAKE_COMMAND}
                 -DJAVAC=${Java_JAVAC_EXECUTABLE} -DJAVA=${_qb_java}
                 -DJAVA_SIDE=${CMAKE_SOURCE_DIR}/android/java -DTEST_SOURCES=${CMAKE_CURRENT_LIST_DIR}/java
                 -DLIBRARY=$<TARGET_FILE:quimbarra_shared> -DPROBE=$<TARGET_FILE:quimbarra_jnitest>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/jni_bridge -DPRELOAD=${_qb_jvm_preload}
                 -P ${CMAKE_CURRENT_LIST_DIR}/RunJvmTest.cmake)

add_test(NAME jni_exports
         COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:quimbarra_shared>
                 -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/exports.txt -P ${CMAKE_CURRENT_LIST_DIR}/CheckExports.cmake)
