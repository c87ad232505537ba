package quimbarra.jnitest;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Starts the bridge test the way an Android application loads its classes: the Java side and the test live in a
 * class loader of their own, which the system class loader does not know. A native thread looking classes up with
 * the system loader would miss them; the library must use the loader it cached at load time.
 *
 * <p>Arguments: the folder of the compiled Java side and test, libquimbarra.so, the test's JNI library.
 */
public final class Launcher {
    public static void main(String[] args) throws Exception {
        URL classes = new File(args[0]).toURI().toURL();
        try (URLClassLoader loader = new URLClassLoader(new URL[] {classes}, ClassLoader.getPlatformClassLoader())) {
            Class<?> test = loader.loadClass("quimbarra.jnitest.BridgeTest");
            Method run = test.getMethod("run", String.class, String.class);
            int failed = (Integer) run.invoke(null, args[1], args[2]);
            System.exit(failed == 0 ? 0 : 1);
        }
    }
}
