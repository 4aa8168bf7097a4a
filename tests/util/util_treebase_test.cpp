// The utility library's balanced tree base against a plain list model: order, balance, links.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <list>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "vexmora_util/util_tree.h"

namespace {

// A node that lets the test read its links.
struct TestNode : vxm_CUtilTreeBaseNode {
  explicit TestNode(int Id) : Id(Id) {}
  const void* Parent() const { return m_Parent; }
  int Height() const { return m_Height; }
  TestNode* Left() const { return static_cast<TestNode*>(GetLeft()); }
  TestNode* Right() const { return static_cast<TestNode*>(GetRight()); }
  TestNode* Next() const { return static_cast<TestNode*>(GetNext()); }
  int Id;
};

struct TestTree : vxm_CUtilTreeBase {
  const void* Head() const { return &m_Head; }
  TestNode* Root() const { return static_cast<TestNode*>(GetRoot()); }
  TestNode* First() const { return static_cast<TestNode*>(GetFirst()); }
  TestNode* Last() const { return static_cast<TestNode*>(GetLast()); }
};

// Walks the subtree under N in order into Out, checking parent links, stored heights and the AVL bound;
// returns the height, or -1 after writing the fault into Err.
int CheckSubtree(const TestNode* N, const void* Parent, std::vector<const TestNode*>& Out, std::string& Err)
{
  if (!N)
    return 0;
  if (N->Parent() != Parent) {
    Err = "wrong parent link at node " + std::to_string(N->Id);
    return -1;
  }
  int hl = CheckSubtree(N->Left(), N, Out, Err);
  if (hl < 0)
    return -1;
  Out.push_back(N);
  int hr = CheckSubtree(N->Right(), N, Out, Err);
  if (hr < 0)
    return -1;
  if (hl - hr > 1 || hr - hl > 1) {
    Err = "unbalanced at node " + std::to_string(N->Id);
    return -1;
  }
  int h = 1 + (hl > hr ? hl : hr);
  if (N->Height() != h) {
    Err = "stale height at node " + std::to_string(N->Id);
    return -1;
  }
  return h;
}

// Empty when Tree holds exactly the nodes of Model in Model's order with consistent links; else the fault.
std::string CheckTree(const TestTree& Tree, const std::list<TestNode*>& Model)
{
  std::string err;
  std::vector<const TestNode*> inorder;
  int height = CheckSubtree(Tree.Root(), Tree.Head(), inorder, err);
  if (height < 0)
    return err;
  std::vector<const TestNode*> expect(Model.begin(), Model.end());
  if (inorder != expect)
    return "in-order sequence differs from the model";
  std::vector<const TestNode*> walk;
  for (const TestNode* n = Tree.First(); n && walk.size() <= expect.size(); n = n->Next())
    walk.push_back(n);
  if (walk != expect)
    return "GetFirst/GetNext sequence differs from the model";
  if (Tree.IsEmpty() != Model.empty())
    return "IsEmpty is wrong";
  if (Tree.First() != (Model.empty() ? nullptr : Model.front()) || Tree.Last() != (Model.empty() ? nullptr : Model.back()))
    return "GetFirst or GetLast is wrong";
  // AVL height bound: h < 1.4405 log2(n + 2).
  if (height > 1.4405 * std::log2(static_cast<double>(expect.size()) + 2.0))
    return "tree too high: " + std::to_string(height);
  return "";
}

// A node in no tree has no links and no successor.
bool IsUnlinked(const TestNode* N) { return !N->Parent() && !N->Left() && !N->Right() && !N->Next(); }

// Random inserts (before random nodes and at the back), extractions and destructions of linked and
// unlinked nodes, checked against the model after every step. The insert share drifts so that the tree
// grows and shrinks.
void RunRandom(unsigned Seed, int Steps, int PoolSize)
{
  std::mt19937 rng(Seed);
  std::vector<std::unique_ptr<TestNode>> pool;
  for (int i = 0; i < PoolSize; ++i)
    pool.push_back(std::make_unique<TestNode>(i));
  std::vector<bool> linked(PoolSize, false);
  int nextId = PoolSize;
  TestTree tree;
  std::list<TestNode*> model;
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int step = 0; step < Steps; ++step) {
    int slot = pick(PoolSize);
    TestNode* node = pool[slot].get();
    int growPercent = (step / 2000) % 2 == 0 ? 70 : 30;
    std::string what;
    if (!linked[slot]) {
      int op = pick(100);
      if (op < growPercent) {
        // Insert before a random position; position size() means the back, by null or by InsertBack.
        int at = pick(static_cast<int>(model.size()) + 1);
        auto it = std::next(model.begin(), at);
        if (it != model.end())
          tree.InsertBefore(*it, node);
        else if (op % 2)
          tree.InsertBefore(nullptr, node);
        else
          tree.InsertBack(node);
        model.insert(it, node);
        linked[slot] = true;
        what = "insert";
      } else if (op < growPercent + 15) {
        node->Extract();
        what = "extract unlinked";
      } else {
        pool[slot] = std::make_unique<TestNode>(nextId++);
        what = "destroy unlinked";
      }
    } else {
      model.remove(node);
      linked[slot] = false;
      if (pick(2)) {
        node->Extract();
        what = "extract";
        ASSERT_TRUE(IsUnlinked(node)) << "step " << step;
      } else {
        pool[slot] = std::make_unique<TestNode>(nextId++);
        what = "destroy";
      }
    }
    ASSERT_EQ(CheckTree(tree, model), "") << "seed " << Seed << " step " << step << " after " << what;
  }
  // The nodes still linked are released while the tree lives.
  pool.clear();
  ASSERT_TRUE(tree.IsEmpty());
}

} // namespace

TEST(UtilTreeBase, RandomOperationsKeepOrderBalanceAndLinks)
{
  RunRandom(1, 20000, 64);
  RunRandom(2, 20000, 300);
  RunRandom(3, 8000, 1500);
}

// Insertion patterns that unbalance naive trees: always at the back, always at the front, always before the
// middle node. Every step is checked; the AVL height bound must hold throughout.
TEST(UtilTreeBase, MonotoneInsertionsStayBalanced)
{
  for (int pattern = 0; pattern < 3; ++pattern) {
    std::vector<std::unique_ptr<TestNode>> nodes;
    TestTree tree;
    std::list<TestNode*> model;
    for (int i = 0; i < 600; ++i) {
      nodes.push_back(std::make_unique<TestNode>(i));
      TestNode* n = nodes.back().get();
      if (pattern == 0 || model.empty()) {
        tree.InsertBack(n);
        model.push_back(n);
      } else if (pattern == 1) {
        tree.InsertBefore(model.front(), n);
        model.push_front(n);
      } else {
        auto mid = std::next(model.begin(), static_cast<long>(model.size() / 2));
        tree.InsertBefore(*mid, n);
        model.insert(mid, n);
      }
      ASSERT_EQ(CheckTree(tree, model), "") << "pattern " << pattern << " node " << i;
    }
    // Emptying from the front, the way an owning tree deletes its nodes.
    while (!model.empty()) {
      model.front()->Extract();
      model.pop_front();
      ASSERT_EQ(CheckTree(tree, model), "") << "pattern " << pattern << " left " << model.size();
    }
  }
}

TEST(UtilTreeBase, EmptyTreeAndSingleNode)
{
  TestTree tree;
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_EQ(tree.GetRoot(), nullptr);
  EXPECT_EQ(tree.GetFirst(), nullptr);
  EXPECT_EQ(tree.GetLast(), nullptr);
  TestNode a(1);
  EXPECT_TRUE(IsUnlinked(&a));
  tree.InsertBefore(nullptr, &a);
  EXPECT_EQ(tree.GetRoot(), &a);
  EXPECT_EQ(tree.GetFirst(), &a);
  EXPECT_EQ(tree.GetLast(), &a);
  EXPECT_EQ(a.GetNext(), nullptr);
  a.Extract();
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_TRUE(IsUnlinked(&a));
  a.Extract(); // a second time: nothing
  EXPECT_TRUE(tree.IsEmpty());
}

// A tree that ends while nodes are still linked leaves them as nodes in no tree: their Extract and their
// destruction must not reach into the ended tree (the sanitizer build catches any such access).
TEST(UtilTreeBase, EndedTreeLeavesItsNodesUnlinked)
{
  std::vector<std::unique_ptr<TestNode>> nodes;
  {
    TestTree tree;
    for (int i = 0; i < 100; ++i) {
      nodes.push_back(std::make_unique<TestNode>(i));
      tree.InsertBack(nodes.back().get());
    }
  }
  for (auto& n : nodes)
    EXPECT_TRUE(IsUnlinked(n.get())) << n->Id;
  nodes[5]->Extract();
  nodes.clear();
  // An unlinked node can join another tree.
  TestTree other;
  TestNode a(1);
  other.InsertBack(&a);
  EXPECT_EQ(other.GetFirst(), &a);
}
