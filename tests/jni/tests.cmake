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

add_test(NAME jni_bridge
         COMMAND ${CMAKE_COMMAND}
                 -DJAVAC=${Java_JAVAC_EXECUTABLE} -DJAVA=${Java_JAVA_EXECUTABLE}
                 -DJAVA_SIDE=${CMAKE_SOURCE_DIR}/android/java -DTEST_SOURCES=${CMAKE_CURRENT_LIST_DIR}/java
                 -DLIBRARY=$<TARGET_FILE:quimbarra_shared> -DPROBE=$<TARGET_FILE:quimbarra_jnitest>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/jni_bridge -DPRELOAD=${_qb_jvm_preload}
                 -P ${CMAKE_CURRENT_LIST_DIR}/RunJvmTest.cmake)

add_test(NAME jni_exports
         COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:quimbarra_shared>
                 -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/exports.txt -P ${CMAKE_CURRENT_LIST_DIR}/CheckExports.cmake)
