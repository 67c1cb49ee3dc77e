/*
 * Drives a bridge host that answers Java-style calls in memory and keeps a record of them. The
 * tests call a DesktopAndroidHost directly, then compare its record, as text or as typed
 * arguments, with the expected sequence; refused calls leave no record and are checked through the
 * log instead. A host gives its objects running handle numbers and the expected texts contain
 * them, so creating another object early in a test shifts the numbers after it. The last test
 * replaces the process-wide AndroidBridge and has to put it back.
 */
#include "vexora/services/DesktopAndroidHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

TEST(DesktopAndroidHost, RecordsEveryOperationWithItsArgumentsInOrder) {
  // The way a toast is shown: activity, context, the short duration, then
  // on the user-interface thread a Java text, makeText and show.
  DesktopAndroidHost host;
  const JavaObject activity = host.GetStaticObject(AndroidBridge::kPlayerClass, "currentActivity");
  const JavaObject context = AsJavaObject(host.Call(activity, "getApplicationContext"));
  // Kept as a JavaValue so that it reaches makeText unchanged; the host knows this static without
  // any SetStatic, and it prints as a bare 0.
  const JavaValue duration = host.GetStatic("android.widget.Toast", "LENGTH_SHORT");
  JavaObject toast;
  // The body has run by the time this call returns, since toast is filled by reference and read
  // right below. The runOnUiThread entry still comes before the entries made inside the body.
  host.RunOnUiThread(activity, [&] {
    const JavaObject text = host.NewObject("java.lang.String", {std::string("提示 \"ok\"")});
    toast = AsJavaObject(host.CallStatic("android.widget.Toast", "makeText", {context, text, duration}));
    host.Call(toast, "show");
  });

  EXPECT_EQ(activity, host.currentActivity());
  EXPECT_EQ(context.className(), "android.content.Context");
  EXPECT_EQ(duration, JavaValue(std::int32_t{0}));
  EXPECT_EQ(toast.className(), "android.widget.Toast");
  EXPECT_EQ(host.CallTexts(), (std::vector<std::string>{
                                  "get com.vexora.player.VexoraPlayer.currentActivity",
                                  "android.app.Activity#1.getApplicationContext()",
                                  "get android.widget.Toast.LENGTH_SHORT",
                                  "android.app.Activity#1.runOnUiThread(<runnable>)",
                                  "new java.lang.String(\"提示 \\\"ok\\\"\")",
                                  "static android.widget.Toast.makeText(android.content.Context#2, "
                                  "java.lang.String#3, 0)",
                                  "android.widget.Toast#4.show()",
                              }));
  // Stops the test here if the record is missing, because the next line indexes it. The text
  // object was local to the lambda, so it is rebuilt from its handle 3 and class name, which is
  // enough for equality.
  ASSERT_EQ(host.CallsNamed("makeText").size(), 1u);
  EXPECT_EQ(host.CallsNamed("makeText")[0].args,
            (std::vector<JavaValue>{context, JavaObject(3, "java.lang.String"), std::int32_t{0}}));
}

TEST(DesktopAndroidHost, WritesEachKindOfValueInTheCallText) {
  struct Case {
    JavaValue value;
    std::string text;
  };
  // Suffixes keep the number types apart: a 64-bit 42 becomes 42L and a float 1.5 becomes 1.5f,
  // while a 32-bit integer and a double have none. An empty value and a null object share the text
  // null.
  const Case cases[] = {
      {JavaValue{}, "null"},
      {true, "true"},
      {std::int32_t{-42}, "-42"},
      {std::int64_t{42}, "42L"},
      {1.5f, "1.5f"},
      {0.1, "0.1"},
      {std::string(R"(a"b\c)"), R"("a\"b\\c")"},
      {JavaObject(7, "android.app.Activity"), "android.app.Activity#7"},
      {JavaObject(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(JavaValueText(c.value), c.text);
}

TEST(DesktopAndroidHost, RefusesCallsOnNullOrForeignObjectsWithoutRecordingThem) {
  LogCapture log;
  DesktopAndroidHost host;
  DesktopAndroidHost other;
  // Numbered by the other host, where it becomes 3. This host has created no object of its own, so
  // it finds nothing under that handle.
  const JavaObject foreign = other.NewObject("android.widget.Toast");
  bool ran = false;
  EXPECT_EQ(host.Call(JavaObject(), "show"), JavaValue{});
  EXPECT_EQ(host.Call(foreign, "show"), JavaValue{});
  // A known handle is not enough: the class name must match the object behind it too.
  EXPECT_EQ(host.Call(JavaObject(1, "java.lang.String"), "length"), JavaValue{});  // handle 1 is the activity
  host.RunOnUiThread(JavaObject(), [&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{
                                            "Android bridge: show called on null",
                                            "Android bridge: show called on an unknown object android.widget.Toast#3",
                                            "Android bridge: length called on an unknown object java.lang.String#1",
                                            "Android bridge: runOnUiThread called on null",
                                        }));
}

TEST(DesktopAndroidHost, AnswersFromItsTablesAndLetsAResponderPlayTheJavaSide) {
  DesktopAndroidHost host;
  host.SetStatic("com.example.Config", "LEVEL", std::int64_t{5});
  // The function is stored under class and member, so it answers both the instance call and the
  // static call below. It needs at least one argument, as at(0) throws on an empty list.
  host.SetResult("com.example.Echo", "echo", [](const JavaCall& call) { return call.args.at(0); });
  const JavaObject echo = host.NewObject("com.example.Echo");
  std::vector<std::string> seen;
  // The nested pong call comes back into this same responder; testing for ping is what ends the
  // recursion.
  host.SetResponder([&](DesktopAndroidHost& h, const JavaCall& call) {
    seen.push_back(call.member);
    // A responder may call the host again; the calls it makes are recorded after the one it answers.
    if (call.member == "ping") h.Call(call.target, "pong");
  });

  EXPECT_EQ(host.GetStatic("com.example.Config", "LEVEL"), JavaValue(std::int64_t{5}));
  EXPECT_EQ(host.GetStatic("com.example.Config", "MISSING"), JavaValue{});
  EXPECT_EQ(host.Call(echo, "echo", {std::string("hi")}), JavaValue(std::string("hi")));
  EXPECT_EQ(host.Call(echo, "unanswered"), JavaValue{});
  EXPECT_EQ(host.CallStatic("com.example.Echo", "echo", {true}), JavaValue(true));
  host.Call(echo, "ping");
  // Static reads, calls without an answer and the nested pong reach the responder as well, in the
  // order they were made.
  EXPECT_EQ(seen, (std::vector<std::string>{"LEVEL", "MISSING", "echo", "unanswered", "echo", "ping", "pong"}));
  EXPECT_EQ(host.CallTexts().back(), "com.example.Echo#3.pong()");
  host.ClearCalls();
  EXPECT_TRUE(host.calls().empty());
}

TEST(AndroidBridge, IsADesktopHostUntilAnotherIsInstalled) {
  // Installing null removes the current bridge and returns it, so the test starts without one
  // whatever ran before.
  auto saved = AndroidBridge::Install(nullptr);
  std::shared_ptr<AndroidBridge> fallback = AndroidBridge::Current();
  EXPECT_NE(std::dynamic_pointer_cast<DesktopAndroidHost>(fallback), nullptr);
  // The fallback is created once and kept; a second request gives the same object.
  EXPECT_EQ(AndroidBridge::Current(), fallback);
  auto mine = std::make_shared<DesktopAndroidHost>();
  EXPECT_EQ(AndroidBridge::Install(mine), fallback);
  EXPECT_EQ(AndroidBridge::Current(), mine);
  // The bridge is shared by the whole process, so later tests would otherwise run against this
  // one. The checks above are non-fatal, so a failed one still reaches this line.
  AndroidBridge::Install(saved);
}

}  // namespace
}  // namespace vexora
