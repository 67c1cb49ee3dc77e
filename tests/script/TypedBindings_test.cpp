// A module declared next to its code through the typed builder, with no Lua
// in its declaration: the host installs it from the registry.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ScriptTestSupport.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/ScriptFunctionRef.h"
#include "vexora/script/ScriptBindings.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// A native class with no Lua in it, held by shared_ptr. It gives the typed builder different cases
// to convert: a static factory, a method that throws, getters, a setter and an optional result.
class Wallet {
 public:
  static std::shared_ptr<Wallet> Open(const std::string& owner) {
    auto w = std::make_shared<Wallet>();
    w->owner_ = owner;
    return w;
  }
  void Deposit(std::int32_t amount) {
    if (amount < 0) throw std::invalid_argument("a deposit cannot be negative");
    balance_ += amount;
  }
  std::int64_t balance() const { return balance_; }
  const std::string& owner() const { return owner_; }
  void SetOwner(std::string owner) { owner_ = std::move(owner); }
  // Returns an empty optional every time, so that the test can see it arrive in Lua as nil.
  std::optional<std::string> Nickname() const { return std::nullopt; }

 private:
  std::int64_t balance_ = 0;
  std::string owner_;
};

// Storage behind the rate property at namespace level, so a script's assignment can be read back
// from C++ too; it is not reset between tests.
double rate = 1.5;
double Rate() { return rate; }
void SetRate(double r) { rate = r; }
std::string NameOf(Transform* t) { return t->gameObject()->name(); }

void DeclareWallet(BindingModule& m) {
  // Function and Property entries are reached through the class table, as in Wallet.Open or
  // Wallet.rate, while Method and Field entries need an instance. An accessor given without a
  // setter, like balance, is read-only.
  m.Class<Wallet>("Wallet")
      .Function<&Wallet::Open>("Open")
      .Function<&NameOf>("NameOf")
      .Property<&Rate, &SetRate>("rate")
      .Method<&Wallet::Deposit>("Deposit")
      .Method<&Wallet::Nickname>("Nickname")
      .Field<&Wallet::balance>("balance")
      .Field<&Wallet::owner, &Wallet::SetOwner>("owner");
}

class TypedBindings : public test::EngineFixture {
 protected:
  // The scripts member is constructed before this body runs, so its host already exists when the
  // module is registered; the module reaches it when a test loads code.
  TypedBindings() { BindingRegistry::Register("wallet", 4, &DeclareWallet); }
  ~TypedBindings() override { ScriptBindings::Unregister("wallet"); }
  test::SignedScripts scripts;
};

TEST_F(TypedBindings, MembersOfEachKindReachTheScripts) {
  GameObject::Create("till");
  scripts.MustRun(R"lua(
    local w = Wallet.Open("ann")
    w:Deposit(5)
    w:Deposit(7)
    balance = w.balance
    w.owner = "bob"
    owner = w.owner
    nickname = tostring(w:Nickname())
    Wallet.rate = 2.25
    rate = Wallet.rate
    till = Wallet.NameOf(GameObject.Find("till").transform)
  )lua");
  EXPECT_EQ(scripts.Global("balance"), "12");
  EXPECT_EQ(scripts.Global("owner"), "bob");
  EXPECT_EQ(scripts.Global("nickname"), "nil");
  EXPECT_EQ(scripts.Global("rate"), "2.25");
  EXPECT_EQ(rate, 2.25);
  EXPECT_EQ(scripts.Global("till"), "till");
}

TEST_F(TypedBindings, BadArgumentsAndThrowsAreScriptErrors) {
  // The error text is a part of the message, not the whole. 2^40 is refused while being converted
  // to a 32-bit integer, before Deposit runs, whereas -1 converts and is refused by Deposit's own
  // exception. The dot call Deposit(5, 1) passes 5 as the object.
  struct Case {
    const char* call;
    const char* error;
  } cases[] = {
      {"Wallet.Open('a'):Deposit('x')", "number expected, got string"},
      {"Wallet.Open('a'):Deposit(2^40)", "out of the 32-bit integer range"},
      {"Wallet.Open('a'):Deposit(-1)", "a deposit cannot be negative"},
      {"Wallet.Open({})", "string expected, got table"},
      {"Wallet.Open('a').Deposit(5, 1)", "Wallet expected, got number"},
      {"Wallet.NameOf(nil)", "Transform expected, got nil"},
      {"local w = Wallet.Open('a'); w.balance = 3", "Wallet.balance is read-only"},
  };
  for (const Case& c : cases) {
    scripts.MustRun(std::string("ok, why = pcall(function() ") + c.call + " end)");
    EXPECT_EQ(scripts.Global("ok"), "false") << c.call;
    EXPECT_NE(scripts.Global("why").find(c.error), std::string::npos) << c.call << ": " << scripts.Global("why");
  }
}

TEST_F(TypedBindings, TheModuleIsListedAndDescribedWithItsVersion) {
  auto names = ScriptBindings::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "wallet"), names.end());
  auto described = ScriptBindings::Describe("wallet");
  ASSERT_TRUE(described);
  EXPECT_EQ(described->version, 4u);
  ASSERT_EQ(described->classes.size(), 1u);
  // Seven members: Open, NameOf, rate, Deposit, Nickname, balance and owner; a property with both
  // getter and setter counts once.
  EXPECT_EQ(described->classes[0].members.size(), 7u);
}

// A native caller that reads what a script function returns.
std::string Ask(ScriptFunctionRef f, std::int32_t n) {
  // The callback pushes the single argument. No value means the call failed; a function that
  // returns nothing gives a Nil datum instead, so the two stay apart.
  const std::optional<ScriptDatum> answer = f.CallForResult([n](ScriptCall& c) { c.PushInteger(n); });
  if (!answer) return "failed";
  switch (answer->type) {
    case ScriptType::Nil: return "nil";
    case ScriptType::Boolean: return answer->boolean ? "true" : "false";
    case ScriptType::Integer: return "int " + std::to_string(answer->integer);
    case ScriptType::Text: return "text " + answer->text;
    case ScriptType::Table: return "table";
    default: return "other";
  }
}

TEST_F(TypedBindings, NativeCodeReadsTheFirstResultOfAScriptFunction) {
  BindingRegistry::Register("asker", 1, [](BindingModule& m) { m.Class("Asker").Function<&Ask>("Ask"); });
  LogCapture log;
  // For d the first result is 21 * 2 = 42 and the second is dropped. For f the table contains
  // itself, and Ask reports it by type without walking into it.
  scripts.MustRun(R"lua(
    a = Asker.Ask(function(n) return n > 2 end, 3)
    b = Asker.Ask(function(n) return n > 2 end, 1)
    c = Asker.Ask(function(n) end, 1)
    d = Asker.Ask(function(n) return n * 2, "ignored" end, 21)
    e = Asker.Ask(function(n) return "x" .. n end, 5)
    f = Asker.Ask(function(n) local t = {}; t.self = t; return t end, 5)
    g = Asker.Ask(function(n) error("no answer") end, 5)
  )lua");
  ScriptBindings::Unregister("asker");
  EXPECT_EQ(scripts.Global("a"), "true");
  EXPECT_EQ(scripts.Global("b"), "false");
  EXPECT_EQ(scripts.Global("c"), "nil");
  EXPECT_EQ(scripts.Global("d"), "int 42");
  EXPECT_EQ(scripts.Global("e"), "text x5");
  EXPECT_EQ(scripts.Global("f"), "table");
  EXPECT_EQ(scripts.Global("g"), "failed");
  // Only the call for g fails, and it leaves one error in the log.
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace vexora
