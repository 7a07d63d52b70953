// The host class as a phone's activity provides it, for the tests: settings
// kept in a properties file in a folder the test names, device facts from
// system properties, opened pages and shared texts kept for the test to
// read, and any method made to throw on request.
package com.orvelka.ostrevale;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;

public final class ostrevale {
    private static Path file;
    private static Properties store = new Properties();
    // The store as it was when the outermost transaction began.
    private static Properties before;
    private static int depth;
    private static String throwIn = "";
    private static final List<String> opened = new ArrayList<>();
    private static final List<String> shared = new ArrayList<>();

    private ostrevale() {}

    // The game's native methods, in the game library.
    static native boolean nativeLaunch(String dataDir, String writableDir, int width, int height);
    static native void nativeBackground();
    static native void nativeForeground();
    static native boolean nativeFrame(double seconds);
    static native void nativeTouchDown(int id, float x, float y);
    static native void nativeTouchMove(int id, float x, float y);
    static native void nativeTouchUp(int id, float x, float y);
    static native void nativeKeyBack();
    static native void nativeKeyMenu();
    static native void nativeEnd();

    // For the tests.

    static void useFolder(String folder) throws IOException {
        file = Paths.get(folder, "settings.properties");
        store = new Properties();
        before = null;
        depth = 0;
        if (Files.exists(file)) {
            try (InputStream in = Files.newInputStream(file)) {
                store.load(in);
            }
        }
    }

    // The next call of the named method throws.
    static void throwNext(String method) {
        throwIn = method;
    }

    static String lastOpened() {
        return opened.isEmpty() ? null : opened.get(opened.size() - 1);
    }

    static String lastShared() {
        return shared.isEmpty() ? null : shared.get(shared.size() - 1);
    }

    static int openedCount() {
        return opened.size();
    }

    private static void maybeThrow(String method) {
        if (throwIn.equals(method)) {
            throwIn = "";
            throw new IllegalStateException(method + " was told to fail");
        }
    }

    // Written whole under a temporary name, then renamed; 1 when it is in the file.
    private static int save() {
        if (depth > 0) return 1;
        if (file == null) return 0;
        try {
            Path temporary = file.resolveSibling(file.getFileName() + ".tmp");
            try (OutputStream out = Files.newOutputStream(temporary)) {
                store.store(out, null);
            }
            Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            return 1;
        } catch (IOException e) {
            return 0;
        }
    }

    // Values are kept with a type letter: i, s, b or d.
    private static int put(String key, char type, String value) {
        store.setProperty(key, type + value);
        return save();
    }

    private static String get(String key, char type) {
        String value = store.getProperty(key);
        return value != null && !value.isEmpty() && value.charAt(0) == type ? value.substring(1) : null;
    }

    public static int setIntegerForKeyVX(String key, int value) {
        maybeThrow("setIntegerForKeyVX");
        return put(key, 'i', Integer.toString(value));
    }

    public static int getIntegerForKeyVX(String key, int fallback) {
        maybeThrow("getIntegerForKeyVX");
        String value = get(key, 'i');
        if (value != null) return Integer.parseInt(value);
        String flag = get(key, 'b');
        return flag != null ? (Boolean.parseBoolean(flag) ? 1 : 0) : fallback;
    }

    public static int setStringForKeyVX(String key, String value) {
        maybeThrow("setStringForKeyVX");
        return put(key, 's', value);
    }

    public static String getStringForKeyVX(String key, String fallback) {
        maybeThrow("getStringForKeyVX");
        String value = get(key, 's');
        return value != null ? value : fallback;
    }

    public static int setBoolForKeyVX(String key, boolean value) {
        maybeThrow("setBoolForKeyVX");
        return put(key, 'b', Boolean.toString(value));
    }

    public static boolean getBoolForKeyVX(String key, boolean fallback) {
        maybeThrow("getBoolForKeyVX");
        String value = get(key, 'b');
        if (value != null) return Boolean.parseBoolean(value);
        String number = get(key, 'i');
        return number != null ? Integer.parseInt(number) != 0 : fallback;
    }

    public static int setDoubleForKeyVX(String key, double value) {
        maybeThrow("setDoubleForKeyVX");
        return put(key, 'd', Double.toString(value));
    }

    public static double getDoubleForKeyVX(String key, double fallback) {
        maybeThrow("getDoubleForKeyVX");
        String value = get(key, 'd');
        return value != null ? Double.parseDouble(value) : fallback;
    }

    public static int clearAllKeyVX() {
        maybeThrow("clearAllKeyVX");
        store.clear();
        return save();
    }

    // Transactions nest; the outermost commit writes the file.
    public static int beginTransactionVX() {
        maybeThrow("beginTransactionVX");
        if (depth++ == 0) {
            before = new Properties();
            before.putAll(store);
        }
        return 1;
    }

    public static int commitTransactionVX() {
        maybeThrow("commitTransactionVX");
        if (depth == 0) return 0;
        --depth;
        return save();
    }

    public static int rollbackTransactionVX() {
        maybeThrow("rollbackTransactionVX");
        if (depth == 0) return 0;
        if (--depth == 0) store = before;
        return 1;
    }

    // A properties file is read whole or not at all: the store is always ready.
    public static int getStoreStateVX() {
        maybeThrow("getStoreStateVX");
        return 0;
    }

    public static int getChaNo() {
        maybeThrow("getChaNo");
        return Integer.getInteger("ostrevale.channel", 0);
    }

    public static String getPhoneInfo() {
        maybeThrow("getPhoneInfo");
        return System.getProperty("ostrevale.phone", "");
    }

    public static String getSerialNo() {
        maybeThrow("getSerialNo");
        return System.getProperty("ostrevale.serial", "");
    }

    public static void openUrlVX(String url) {
        maybeThrow("openUrlVX");
        opened.add(url);
    }

    public static void shareToSNS(String text) {
        maybeThrow("shareToSNS");
        shared.add(text);
    }
}
