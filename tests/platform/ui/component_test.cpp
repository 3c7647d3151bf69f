/*
 * Checks who frees a component, who hears of its removal, how names are compared and when the
 * loading flags change. Probe writes its events to a vector that the test owns, so the order of
 * the entries is the order of the calls. That vector must be declared before the owners and
 * probes, since probes still write to it while they are destroyed at the end of a test.
 */
#include "platform/ui/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its own destruction and the notifications it receives.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::vector<std::string>* log, std::string id)
      : TComponent(owner), log_(log), id_(std::move(id)) {}
  // This body runs before the base destructor tells the others, which is why "free a" comes ahead
  // of "b told".
  ~Probe() override { log_->push_back("free " + id_); }
  void Notification(TComponent* c, TOperation op) override {
    // The inherited call passes the news on to components this one owns. Only removals are logged,
    // so insertions leave no entry.
    TComponent::Notification(c, op);
    if (op == opRemove) log_->push_back(id_ + " told");
  }
  void Loaded() override {
    TComponent::Loaded();
    // Copied after the inherited Loaded, so the test sees the flags as they stand once that call
    // has finished.
    loaded_state = ComponentState();
    log_->push_back("loaded " + id_);
  }
  TComponentState loaded_state;

 private:
  std::vector<std::string>* log_;
  std::string id_;
};

TEST(Component, OwnerFreesWhatItOwnsLastFirst) {
  std::vector<std::string> log;
  auto* owner = new TComponent(nullptr);
  new Probe(owner, &log, "a");
  new Probe(owner, &log, "b");
  EXPECT_EQ(owner->ComponentCount(), 2);
  delete owner;
  // No "told" entries appear: while the owner itself is going away, its remaining components do
  // not hear about each other.
  EXPECT_EQ(log, (std::vector<std::string>{"free b", "free a"}));
}

TEST(Component, FreeingAComponentTakesItOutOfItsOwnerAndTellsTheOthers) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  auto* a = new Probe(&owner, &log, "a");
  auto* b = new Probe(&owner, &log, "b");
  delete a;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(log, (std::vector<std::string>{"free a", "b told"}));
  EXPECT_THROW(owner.Components(1), EListError);
}

TEST(Component, ChangesReachEveryListenerInComponentOrder) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  new TComponent(&owner);
  new Probe(&owner, &log, "a");
  auto* holder = new TComponent(&owner);  // hears nothing itself, until it owns a listener
  new TComponent(&owner);
  new Probe(&owner, &log, "b");
  new Probe(holder, &log, "inner");
  // A component created and deleted at once makes one removal. The inner probe is told between a
  // and b, because its holder sits between them, although it was created last.
  delete new TComponent(&owner);
  EXPECT_EQ(log, (std::vector<std::string>{"a told", "inner told", "b told"}));
  // Moved to another owner, a listener is told there and no longer here.
  log.clear();
  TComponent other(nullptr);
  auto* c = new Probe(&owner, &log, "c");
  other.InsertComponent(c);
  // Drops whatever creating and moving c logged, so only the next removal counts.
  log.clear();
  delete new TComponent(&owner);
  EXPECT_EQ(log, (std::vector<std::string>{"a told", "inner told", "b told"}));
  log.clear();
  delete new TComponent(&other);
  EXPECT_EQ(log, (std::vector<std::string>{"c told"}));
}

TEST(Component, NamesAreFoundWithoutCaseAndMustBeUniqueAndValid) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("treeTimeLine");
  EXPECT_EQ(owner.FindComponent("TREETIMELINE"), a);
  EXPECT_EQ(owner.FindComponent("none"), nullptr);
  // Differs from the name of a only in case, which is still a clash. The two names after it fail
  // on a leading digit and on a space.
  EXPECT_THROW(b->SetName("TreeTimeline"), EComponentError);
  EXPECT_THROW(b->SetName("1abc"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  // A refused name leaves the old one, here empty, in place.
  EXPECT_EQ(b->Name(), "");
  b->SetName("pBase");
  a->SetName("");  // an empty name never clashes
  EXPECT_EQ(owner.FindComponent("pBase"), b);
}

TEST(Component, LoadingFlagsAreOnWhileReadingAndOffWhenLoadedRuns) {
  std::vector<std::string> log;
  Probe p(nullptr, &log, "p");
  p.SetLoading();
  EXPECT_TRUE(p.ComponentState().Contains(csLoading));
  EXPECT_TRUE(p.ComponentState().Contains(csReading));
  p.EndLoading();
  EXPECT_FALSE(p.loaded_state.Contains(csLoading));
  EXPECT_FALSE(p.ComponentState().Contains(csReading));
  EXPECT_EQ(log.back(), "loaded p");
  log.clear();
}

TEST(Component, MovingToAnotherOwnerAndFreeNotification) {
  std::vector<std::string> log;
  TComponent first(nullptr), second(nullptr);
  auto* c = new TComponent(&first);
  second.InsertComponent(c);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(c->Owner(), &second);
  EXPECT_EQ(c->ComponentIndex(), 0);
  {
    Probe watcher(nullptr, &log, "w");
    // The watcher shares no owner with c, so it hears of the removal only because it registers
    // here.
    c->FreeNotification(&watcher);
    delete c;
    EXPECT_EQ(log, (std::vector<std::string>{"w told"}));
  }
  // The watcher going first must not leave a dangling entry behind.
  auto* d = new TComponent(&second);
  {
    Probe watcher(nullptr, &log, "v");
    d->FreeNotification(&watcher);
  }
  delete d;
}

}  // namespace
