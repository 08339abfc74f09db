/*
 * Drives the application object against the simulated backend and checks what creating, showing,
 * failing in and closing a form leave behind. The test forms and their components write each step
 * into a vector that belongs to the fixture, reached through one global pointer, and a test
 * compares that record with the expected sequence. The pointer is used without a check, so these
 * classes only work inside tests that use the fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SimApp.h"
#include "forms/Control.h"
#include "forms/Form.h"

namespace {

using forms::sim::SimWindowPeer;

// Not owned: it points at the vector of the fixture now running and is null until the first
// fixture is constructed.
std::vector<std::string>* g_order = nullptr;

struct Probe : forms::TComponent {
  Probe(forms::TComponent* owner, std::string name) : TComponent(owner), name_(std::move(name)) {}
  // A test's SimApp is a local of the test body and dies before the fixture, so the vector still
  // exists when this writes to it.
  ~Probe() override { g_order->push_back("destroy " + name_); }
  void Loaded() override { g_order->push_back("loaded " + name_); }
  std::string name_;
};

class TestForm : public forms::TForm {
 public:
  explicit TestForm(forms::TComponent* owner) : TForm(owner) {
    SetCaption(L"Test form");
    SetBorderStyle(forms::TBorderStyle::bsNone);
    SetClientSize(77, 150);
    SetVisibleAtCreate(true);
    Create<Probe>("first");
    Create<Probe>("second");
    // Set in the constructor so that it is in place when CreateForm fires it, which happens after
    // both probes are loaded.
    OnCreate = [](forms::TObject*) { g_order->push_back("create"); };
  }
};

class FailingForm : public forms::TForm {
 public:
  explicit FailingForm(forms::TComponent* owner) : TForm(owner) {
    SetCaption(L"Failing");
    SetVisibleAtCreate(true);
    OnCreate = [](forms::TObject*) { throw std::runtime_error("Resource bitmap_1 not found"); };
  }
};

struct AppFixture : ::testing::Test {
  std::vector<std::string> order;
  AppFixture() { g_order = &order; }
};

TEST_F(AppFixture, CreateFormLoadsComponentsRunsOnCreateThenShowsAndBecomesMainForm) {
  SimApp env;
  TestForm* form = nullptr;
  // The pointer's type selects the class to construct, and the call fills the pointer in.
  env.app.CreateForm(form);
  EXPECT_EQ(order, (std::vector<std::string>{"loaded first", "loaded second", "create"}));
  EXPECT_EQ(env.app.MainForm(), form);
  SimWindowPeer* w = env.sim.FindWindow(L"Test form");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->visible);
  EXPECT_EQ(w->params.owner, &env.app.Window());
  EXPECT_EQ(env.sim.ActiveWindow(), w);
}

TEST_F(AppFixture, ShowingAFormShowsTheApplicationWindowUntilTheButtonIsHidden) {
  SimApp env;
  TestForm* form = nullptr;
  env.app.CreateForm(form);
  EXPECT_TRUE(env.app.Window().IsVisible());
  EXPECT_TRUE(env.sim.TaskbarButtonShown());
  env.app.HideTaskbarButton();
  EXPECT_FALSE(env.sim.TaskbarButtonShown());
  EXPECT_TRUE(form->Visible());
}

TEST_F(AppFixture, FailureInOnCreateIsReportedAndTheFormStillShows) {
  SimApp env;
  FailingForm* form = nullptr;
  env.app.CreateForm(form);
  ASSERT_EQ(env.sim.errorBoxes.size(), 1u);
  EXPECT_EQ(env.sim.errorBoxes[0].text, L"Resource bitmap_1 not found.");
  EXPECT_TRUE(form->Visible());
}

TEST_F(AppFixture, ComponentsAreDestroyedNewestFirstWithTheirForm) {
  {
    // The inner scope ends the application's life before the record is compared.
    SimApp env;
    TestForm* form = nullptr;
    env.app.CreateForm(form);
    // Drops the three entries from creation, leaving only those of destruction.
    order.clear();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"destroy second", "destroy first"}));
}

TEST_F(AppFixture, CloseRequestToTheMainFormTerminatesAfterOnClose) {
  SimApp env;
  TestForm* form = nullptr;
  env.app.CreateForm(form);
  // The close action is left untouched, so the default for a main form decides what follows.
  form->OnClose = [&](forms::TObject*, forms::TCloseAction&) { order.push_back("close"); };
  env.sim.FindWindow(L"Test form")->CloseRequest();
  // Being the last entry also shows that no component was destroyed before the close request
  // returned.
  EXPECT_EQ(order.back(), "close");
  EXPECT_TRUE(env.app.Terminated());
  EXPECT_TRUE(env.sim.quitPosted);
}

TEST_F(AppFixture, MessagesKeepTheirFullStopOnce) {
  SimApp env;
  env.app.HandleException(std::runtime_error("No error"));
  env.app.HandleException(std::runtime_error("Already ends."));
  EXPECT_EQ(env.sim.errorBoxes[0].text, L"No error.");
  EXPECT_EQ(env.sim.errorBoxes[1].text, L"Already ends.");
}

}  // namespace
