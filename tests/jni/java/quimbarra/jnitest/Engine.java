package quimbarra.jnitest;

/** The test's JNI library: the calling Java thread acts as the engine's main thread. */
final class Engine {
    private Engine() {}

    /** Makes the calling thread the main thread and records every bridge event dispatched from now on. */
    static native void start();

    /** One engine update: runs the main-thread queue. Returns the number of functions that were waiting. */
    static native int pump();

    /** The events dispatched since the last call: "NAME payload thread" (payload "-" for none; thread main or other). */
    static native String[] takeEvents();

    /** One of the game's bridge operations, or a read of the state the callbacks change. */
    static native String call(String op, String... args);

    /** The same on a native thread the JVM has never seen. */
    static native String callOnNativeThread(String op, String... args);

    static native String echo(String text);

    static native String utf8Hex(String text);

    static native String fromUtf8Hex(String hex);
}
