// The control framework: tree links and their release, canvas propagation, coordinates,
// observers and notifications, message passing, the tab chain and the drawing walk.
#include <gtest/gtest.h>

#include <map>

#include "UiTestSupport.h"

using namespace uitest;

namespace {

using Journal = std::vector<std::string>;

// A handful of named probes sharing one journal; whatever the test does not release
// itself is released at the end.
class Tree {
public:
    // Creates each probe on first use, all writing to the shared journal. The Tree keeps the
    // reference and hands out raw pointers.
    Probe* operator[](const std::string& name)
    {
        auto it = probes_.find(name);
        if (it == probes_.end()) it = probes_.emplace(name, Probe::Create(name, &journal)).first;
        return it->second;
    }
    // Forgets a probe the test has released.
    void Gone(const std::string& name) { probes_.erase(name); }
    // Every link is cleared before each release, so no probe still points at one freed earlier in
    // this loop.
    ~Tree()
    {
        for (auto& [name, p] : probes_) {
            p->child = p->next = p->prev = p->parent = p->tabNext = nullptr;
            p->Release();
        }
    }
    Journal journal;

private:
    // Probes the test releases itself must be removed through Gone, or they would be released a
    // second time here.
    std::map<std::string, Probe*> probes_;
};

// Walks the next links and checks that each back link matches, so a broken prev pointer fails the
// test.
std::vector<TAVControl*> Siblings(TAVControl* first)
{
    std::vector<TAVControl*> out;
    for (TAVControl* c = first; c; c = c->next) {
        if (c->next) {
            EXPECT_EQ(c->next->prev, c);
        }
        out.push_back(c);
    }
    return out;
}

// a becomes the first child. b is then put second, and c is put second ahead of b, which gives a,
// c, b.
TEST(ControlTreeTest, AddChildMakesEachNewChildTheSecond)
{
    Tree t;
    t["p"]->AddChild(t["a"]);
    t["p"]->AddChild(t["b"]);
    t["p"]->AddChild(t["c"]);
    EXPECT_EQ(Siblings(t["p"]->child), (std::vector<TAVControl*>{t["a"], t["c"], t["b"]}));
    EXPECT_EQ(t["a"]->prev, nullptr);
    // Linking records no parent; the parent is given at construction.
    EXPECT_EQ(t["c"]->parent, nullptr);
}

TEST(ControlTreeTest, RemoveJoinsNeighboursAndLeavesTheParentAlone)
{
    Tree t;
    TAVControl* p = t["p"];
    for (const char* n : {"a", "b", "c"}) t[n]->parent = p;
    p->AddChild(t["a"]);
    t["a"]->AddNext(t["b"]);
    t["b"]->AddNext(t["c"]);

    // Remove relinks a and c around b, clears b's own sibling links and leaves its parent set.
    t["b"]->Remove();
    EXPECT_EQ(Siblings(p->child), (std::vector<TAVControl*>{t["a"], t["c"]}));
    EXPECT_EQ(t["b"]->next, nullptr);
    EXPECT_EQ(t["b"]->prev, nullptr);
    EXPECT_EQ(t["b"]->parent, p);

    // Remove of a first child keeps the parent's child pointing at it...
    t["a"]->Remove();
    EXPECT_EQ(p->child, t["a"]);
    EXPECT_EQ(t["c"]->prev, nullptr);
    // Restores the chain that Remove of a first child left stale, so Detach can be checked from
    // the same starting point.
    p->child = t["a"];
    t["a"]->AddNext(t["c"]);
    // ...Detach moves it on to the next sibling and forgets the parent.
    t["a"]->Detach();
    EXPECT_EQ(p->child, t["c"]);
    EXPECT_EQ(t["a"]->parent, nullptr);
    t["c"]->Detach();
    EXPECT_EQ(p->child, nullptr);
}

// b is held elsewhere, so releasing it writes nothing to the journal. Each released probe appears
// after its subtree, and r's next sibling s is untouched.
TEST(ControlTreeTest, ReleaseAllChildReleasesTheSubtreeOnly)
{
    Tree t;
    t["r"]->AddChild(t["a"]);
    t["r"]->AddChild(t["b"]);
    t["a"]->AddChild(t["a1"]);
    t["b"]->AddChild(t["b1"]);
    t["r"]->AddNext(t["s"]);
    // Somebody else holds b: it survives, out of the tree and without a parent.
    TAVRef<TAVControl> held = TAVRef<TAVControl>::Share(t["b"]);
    t["b"]->parent = t["r"];

    t["r"]->ReleaseAllChild();
    // Children are released in sibling order: a's subtree comes before b's, and each probe comes
    // after its own children.
    EXPECT_EQ(t.journal, (Journal{"release b1", "release a1", "release a"}));
    EXPECT_EQ(t["r"]->child, nullptr);
    EXPECT_EQ(t["r"]->next, t["s"]);
    EXPECT_EQ(held->parent, nullptr);
    EXPECT_EQ(held->next, nullptr);
    EXPECT_EQ(held->child, nullptr);
    for (const char* n : {"a", "a1", "b", "b1"}) t.Gone(n);
}

TEST(ControlTreeTest, ReleaseAllReleasesFollowingSiblingsAndSubtrees)
{
    Tree t;
    TAVControl* p = t["p"];
    t["x"]->parent = p;
    p->AddChild(t["x"]);
    t["x"]->AddNext(t["y"]);
    t["y"]->AddNext(t["z"]);
    t["y"]->AddChild(t["y1"]);
    t["x"]->AddChild(t["x1"]);

    // Releases y, every later sibling (z) and their subtrees. The earlier sibling x stays linked
    // to p.
    t["y"]->ReleaseAll();
    EXPECT_EQ(t.journal, (Journal{"release z", "release y1", "release y"}));
    EXPECT_EQ(Siblings(p->child), (std::vector<TAVControl*>{t["x"]}));
    for (const char* n : {"y", "y1", "z"}) t.Gone(n);

    // From a first child the parent is left with no children.
    t["x"]->parent = p;
    // x is p's first child, so p's child link is cleared as well.
    t["x"]->ReleaseAll();
    EXPECT_EQ(p->child, nullptr);
    t.Gone("x");
    t.Gone("x1");
}

TEST(ControlTreeTest, SetCanvasFollowsLaterSiblingsNotChildren)
{
    Tree t;
    TAVRef<RecordingCanvas> old(RecordingCanvas::Create(4, 4)), fresh(RecordingCanvas::Create(4, 4));
    for (const char* n : {"a", "b", "c", "b1"}) t[n]->canvas = old.get();
    t["a"]->AddNext(t["b"]);
    t["b"]->AddNext(t["c"]);
    t["b"]->AddChild(t["b1"]);

    // The new canvas reaches b and the later sibling c, but not the earlier a or b's child b1.
    t["b"]->SetCanvas(fresh.get());
    EXPECT_EQ(t["a"]->GetCanvas(), old.get());
    EXPECT_EQ(t["b"]->GetCanvas(), fresh.get());
    EXPECT_EQ(t["c"]->GetCanvas(), fresh.get());
    EXPECT_EQ(t["b1"]->GetCanvas(), old.get());
}

// Each step adds one ancestor's position. leaf gives x = 1 - 3 + 110 + 5 = 113 and y = 2 + 7 + 0 +
// 280 = 289.
TEST(ControlTreeTest, ClientToCanvasAddsEveryAncestorsPosition)
{
    Tree t;
    t["root"]->pos = {5, 280};
    t["mid"]->pos = {110, 0};
    t["mid"]->parent = t["root"];
    t["leaf"]->pos = {-3, 7};
    t["leaf"]->parent = t["mid"];
    EXPECT_EQ(t["mid"]->ClientToCanvas({0, 0}).x, 115);
    EXPECT_EQ(t["mid"]->ClientToCanvas({0, 0}).y, 280);
    const TAVPoint p = t["leaf"]->ClientToCanvas({1, 2});
    EXPECT_EQ(p.x, 113);
    EXPECT_EQ(p.y, 289);
}

// With pos (10, 20) and size (5, 4), hits run over x 10..15 and y 20..24, both ends included.
TEST(ControlTreeTest, HitTestIncludesBothFarEdges)
{
    Tree t;
    Probe* c = t["c"];
    c->pos = {10, 20};
    c->size = {5, 4};
    const struct {
        int x, y;
        int inside;
    } cases[] = {{10, 20, 1}, {15, 24, 1}, {9, 20, 0}, {16, 22, 0}, {12, 19, 0}, {12, 25, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(c->HitTest(TAVPackPoint(k.x, k.y)), k.inside) << k.x << "," << k.y;
}

// A repeated observer and a null observer are both refused, which keeps the count at 2. Removing
// an observer that was never added changes nothing.
TEST(ControlTreeTest, ObserversAreKeptOnceAndToldInOrder)
{
    Tree t;
    Probe* c = t["c"];
    Recorder first, second, never;
    c->AddObserver(&first);
    c->AddObserver(&second);
    c->AddObserver(&first);  // refused: already there
    c->AddObserver(nullptr);
    EXPECT_EQ(c->observers.GetCount(), 2);

    std::vector<Recorder*> order;
    first.action = [&](TAVControl*) { order.push_back(&first); };
    second.action = [&](TAVControl*) { order.push_back(&second); };
    c->PostMessage(77, 5);
    EXPECT_EQ(order, (std::vector<Recorder*>{&first, &second}));
    ASSERT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(first.heard[0].ctrl, c);
    EXPECT_EQ(first.heard[0].msg, 77u);
    EXPECT_EQ(first.heard[0].param, 5u);

    c->RemoveObserver(&never);
    EXPECT_EQ(c->observers.GetCount(), 2);
    c->RemoveObserver(&first);
    EXPECT_EQ(c->observers.GetCount(), 1);
    EXPECT_EQ(c->observers[0], &second);
}

TEST(ControlTreeTest, AnObserverRemovedDuringANotificationIsNotCalled)
{
    Tree t;
    Probe* c = t["c"];
    Recorder a, b, d;
    c->AddObserver(&a);
    c->AddObserver(&b);
    c->AddObserver(&d);
    // a takes d off the list; b takes itself off. Each observer still there is told once.
    a.action = [&](TAVControl*) { c->RemoveObserver(&d); };
    b.action = [&](TAVControl*) { c->RemoveObserver(&b); };
    c->PostMessage(1, 0);
    EXPECT_EQ(a.heard.size(), 1u);
    EXPECT_EQ(b.heard.size(), 1u);
    EXPECT_EQ(d.heard.size(), 0u);
    EXPECT_EQ(c->observers.GetCount(), 1);
}

// The parent's HandleMsg runs before any observer is called.
TEST(ControlTreeTest, PostMessageTellsTheParentFirst)
{
    Tree t;
    Probe* c = t["c"];
    c->parent = t["p"];
    Recorder obs;
    obs.action = [&](TAVControl*) { t.journal.push_back("observer"); };
    c->AddObserver(&obs);
    c->PostMessage(9, 0);
    EXPECT_EQ(t.journal, (Journal{"msg p", "observer"}));
}

// Order is the control, then its children depth first, then its next sibling. When a1 consumes the
// message, HandleMsg returns 1 and b and s never see it.
TEST(ControlTreeTest, MessagesTravelChildrenFirstAndStopWhenConsumed)
{
    Tree t;
    t["r"]->AddChild(t["a"]);
    t["r"]->AddChild(t["b"]);  // children: a, b
    t["a"]->AddChild(t["a1"]);
    t["r"]->AddNext(t["s"]);

    t["r"]->HandleMsg(TAVMSG_KEYDOWN, 1);
    EXPECT_EQ(t.journal, (Journal{"msg r", "msg a", "msg a1", "msg b", "msg s"}));

    t.journal.clear();
    t["a1"]->consumes = TAVMSG_KEYDOWN;
    EXPECT_EQ(t["r"]->HandleMsg(TAVMSG_KEYDOWN, 1), 1);
    EXPECT_EQ(t.journal, (Journal{"msg r", "msg a", "msg a1"}));

    // CastMessage hands the message to the next sibling, then to the child.
    t.journal.clear();
    t["a1"]->consumes = 0;
    // a itself is skipped: the sibling b goes first, then a's child a1.
    t["a"]->CastMessage(TAVMSG_KEYUP, 1);
    EXPECT_EQ(t.journal, (Journal{"msg b", "msg a1"}));
}

// Painting starts from r, even though the redraw is asked of b1. The parent links from b1 up to r
// are set by hand, because AddChild records none.
TEST(ControlTreeTest, DrawPaintsSiblingsBeforeTheirSubtrees)
{
    Tree t;
    t["r"]->AddChild(t["a"]);
    t["r"]->AddChild(t["b"]);  // children: a, b
    t["a"]->AddChild(t["a1"]);
    t["b"]->AddChild(t["b1"]);
    t["b1"]->parent = t["b"];
    t["b"]->parent = t["r"];
    t["r"]->AddNext(t["s"]);
    t["s"]->AddChild(t["s1"]);
    t["a"]->visible = 0;  // a draws nothing; its subtree still draws

    t["b1"]->RedrawNow();
    // Each sibling level is painted before the children under it. a is hidden, so it has no paint
    // entry while its child a1 still has one.
    EXPECT_EQ(t.journal,
              (Journal{"paint r", "paint s", "paint s1", "paint b", "paint b1", "paint a1"}));
}

// Each case: which probes are tab stops, which is focused, the chain (pairs), where
// ChangeTabStop is called, the result and who holds the focus afterwards.
struct TabCase {
    const char* name;
    std::string stops, focused;
    std::vector<std::pair<std::string, std::string>> chain;
    std::string start;
    int result;
    std::string focusAfter;
};

TEST(ControlTreeTest, TabChain)
{
    // In "a loop moves to the next stop", a is focused and the chain is a to b to c to a. b is not
    // a stop, so c takes the focus and the result is 0.
    const TabCase cases[] = {
        {"unfocused tab stop takes the focus", "a", "", {}, "a", 0, "a"},
        {"unfocused, no stop, no next", "", "", {}, "a", -1, ""},
        {"passes on to the next stop", "c", "", {{"a", "b"}, {"b", "c"}}, "a", 0, "c"},
        {"focus moves along", "ab", "a", {{"a", "b"}}, "a", 0, "b"},
        {"no stop after: focus stays", "", "a", {{"a", "b"}}, "a", -1, "a"},
        {"focused without next stays", "a", "a", {}, "a", -1, "a"},
        {"a loop comes back to the start", "a", "a", {{"a", "b"}, {"b", "a"}}, "a", 0, "a"},
        {"a loop moves to the next stop", "ac", "a", {{"a", "b"}, {"b", "c"}, {"c", "a"}}, "a", 0,
         "c"},
        {"a loop with no stop ends", "", "a", {{"a", "b"}, {"b", "a"}}, "a", -1, "a"},
        {"an unfocused loop with no stop ends", "", "", {{"a", "b"}, {"b", "c"}, {"c", "b"}}, "a",
         -1, ""},
    };
    for (const TabCase& k : cases) {
        SCOPED_TRACE(k.name);
        Tree t;
        for (const char* n : {"a", "b", "c"}) {
            // Stops and focus are given as strings of the letters a, b and c. An empty string
            // means none.
            t[n]->tabStop = k.stops.find(n) != std::string::npos;
            t[n]->focused = k.focused == n;
        }
        for (const auto& [from, to] : k.chain) t[from]->SetTabNextCtrl(t[to]);
        EXPECT_EQ(t[k.start]->ChangeTabStop(), k.result);
        std::string holder;
        for (const char* n : {"a", "b", "c"})
            if (t[n]->IsFocused()) holder += n;
        // The names of all focused probes are joined, so a case that left two probes focused would
        // show up here.
        EXPECT_EQ(holder, k.focusAfter);
    }
}

TEST(ControlTreeTest, ANotifyingControlMayBeReleasedByItsObserver)
{
    Tree t;
    Probe* c = t["c"];
    c->id = 9;
    t["p"]->AddChild(c);
    c->parent = t["p"];
    Recorder obs;
    obs.action = [&](TAVControl* ctrl) {
        ctrl->Detach();
        ctrl->Release();
    };
    c->AddObserver(&obs);
    c->Notify(3);  // the reference Notify holds keeps c alive until it returns
    // The observer already released c, so the Tree must forget it to avoid releasing it again. The
    // release is journaled last, after Notify has returned.
    t.Gone("c");
    EXPECT_EQ(t.journal, (Journal{"msg p", "msg c", "release c"}));
    EXPECT_EQ(t["p"]->child, nullptr);
}

}  // namespace
