// A host class that lacks most methods and has one with another signature,
// for the tests of what a host without them answers.
package com.orvelka.ostrevale;

public final class Sparse {
    private Sparse() {}

    // Not the ()I the game looks for.
    public static long getChaNo() {
        return 7L;
    }

    public static String getSerialNo() {
        return "SPARSE-1";
    }
}
