// The one event type's lifetime rules: who is called when a listener, during a call, ends a
// connection, adds one, clears the list or destroys the signal itself.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Signal.h"

namespace {

using platform::Connection;
using platform::Signal;

// Three listeners, a, b and c, connected in that order; a runs the case's action during the
// first call. Each listener appends its letter to the log.
struct Fixture {
    std::unique_ptr<Signal<int>> signal = std::make_unique<Signal<int>>();
    std::string log;
    Connection a, b, c, d;
};

struct LifetimeCase {
    const char* what;
    std::function<void(Fixture&)> duringFirstCall;
    const char* firstCall;
    const char* secondCall;  // null: the signal is gone
};

TEST(Signal, ListenersChangingTheListDuringACall) {
    const LifetimeCase cases[] = {
        {"nothing changes", [](Fixture&) {}, "abc", "abc"},
        {"a ends c's connection", [](Fixture& f) { f.c.Disconnect(); }, "ab", "ab"},
        {"a ends its own connection", [](Fixture& f) { f.a.Disconnect(); }, "abc", "bc"},
        {"a destroys b's handle", [](Fixture& f) { f.b = Connection(); }, "ac", "ac"},
        {"a moves b's handle over c's", [](Fixture& f) { f.c = std::move(f.b); }, "ab", "ab"},
        {"a connects d", [](Fixture& f) { f.d = f.signal->Connect([&f](int) { f.log += 'd'; }); }, "abc", "abcd"},
        {"a clears the list", [](Fixture& f) { f.signal->RemoveAllListeners(); }, "abc", ""},
        {"a destroys the signal", [](Fixture& f) { f.signal.reset(); }, "a", nullptr},
        {"a clears the list, then destroys the signal",
         [](Fixture& f) {
             f.signal->RemoveAllListeners();
             f.signal.reset();
         },
         "a", nullptr},
    };
    for (const auto& c : cases) {
        Fixture f;
        bool first = true;
        f.a = f.signal->Connect([&](int) {
            f.log += 'a';
            if (first) c.duringFirstCall(f);
            first = false;
        });
        f.b = f.signal->Connect([&](int) { f.log += 'b'; });
        f.c = f.signal->Connect([&](int) { f.log += 'c'; });

        f.signal->Invoke(1);
        EXPECT_EQ(f.log, c.firstCall) << c.what;
        if (!c.secondCall) {
            EXPECT_FALSE(f.signal) << c.what;
            // Handles that outlive their signal end quietly.
            EXPECT_FALSE(f.b.connected()) << c.what;
            f.b.Disconnect();
            continue;
        }
        f.log.clear();
        f.signal->Invoke(2);
        EXPECT_EQ(f.log, c.secondCall) << c.what;
    }
}

TEST(Signal, ConnectionsEndWithTheirHandleAndPassArgumentsInOrder) {
    Signal<int, const std::string&> signal;
    std::string log;
    {
        Connection scoped =
            signal.Connect([&](int n, const std::string& s) { log += "scoped" + std::to_string(n) + s; });
        signal.AddListener([&](int n, const std::string& s) { log += " kept" + std::to_string(n) + s; });
        EXPECT_TRUE(scoped.connected());
        EXPECT_EQ(signal.listenerCount(), 2u);
        signal.Invoke(1, "x");
    }
    EXPECT_EQ(signal.listenerCount(), 1u);
    signal.Invoke(2, "y");
    EXPECT_EQ(log, "scoped1x kept1x kept2y");

    // An empty listener connects nothing; a default handle is connected to nothing.
    Connection none = signal.Connect(nullptr);
    EXPECT_FALSE(none.connected());
    EXPECT_EQ(signal.listenerCount(), 1u);
}

TEST(Signal, AHandleOutlivingItsSignalEndsQuietly) {
    Connection kept;
    {
        Signal<> signal;
        kept = signal.Connect([] {});
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected());
    kept.Disconnect();
    kept = Connection();
}

}  // namespace
