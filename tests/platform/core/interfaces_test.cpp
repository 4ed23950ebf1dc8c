// Small interfaces that components implement for the subsystems below them: found by type,
// referenced like components, and listed by the field visitor as the object that carries them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"

namespace {

class Steerable {
 public:
  virtual ~Steerable() = default;
  virtual void Steer(int to) = 0;
};

class Wheel : public eng::Component, public Steerable {
  ENG_COMPONENT(Wheel)
 public:
  int heading = 0;
  void Steer(int to) override { heading = to; }
};

// Holds a reference through the interface, as a component of a lower subsystem would.
class Driver : public eng::Component {
  ENG_COMPONENT(Driver)
 public:
  eng::Ref<Steerable> wheel;
  void VisitFields(eng::FieldVisitor& v) override { v.Visit("wheel", wheel); }
};

// Writes down the object path of every reference it is shown.
struct Paths : eng::FieldVisitor {
  std::string seen = "unvisited";
  void Visit(const char*, int&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, double&) override {}
  void Visit(const char*, bool&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, eng::Vec3&) override {}
  void VisitObject(const char*, const eng::GameObject* target) override {
    seen = target ? target->Path() : "null";
  }
  void VisitCount(const char*, std::size_t) override {}
};

TEST(Interfaces, AreFoundReferencedListedAndLeadBackToTheirComponent) {
  eng::Engine engine;
  eng::GameObject* car = engine.CreateObject("Car");
  eng::GameObject* axle = engine.CreateObject("Axle", car);
  Wheel* w = axle->AddComponent<Wheel>();
  Driver* d = engine.CreateObject("Driver")->AddComponent<Driver>();

  EXPECT_EQ(axle->GetComponent<Steerable>(), w);
  EXPECT_EQ(engine.CreateObject("Seat", axle)->GetComponentInParent<Steerable>(), w);
  EXPECT_EQ(car->GetComponentInChildren<Steerable>(), w);
  EXPECT_EQ(engine.FindObjectsOfType<Steerable>().size(), 1u);
  EXPECT_EQ(car->GetComponent<Steerable>(), nullptr);

  d->wheel = w;
  d->wheel->Steer(30);
  EXPECT_EQ(w->heading, 30);
  EXPECT_EQ(eng::ComponentOf(d->wheel.get()), w);
  Paths p;
  d->VisitFields(p);
  EXPECT_EQ(p.seen, "Car/Axle");

  engine.Destroy(axle);
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(d->wheel);  // a stale reference reads as missing, not dangling
  EXPECT_THROW(d->wheel->Steer(0), eng::MissingReference);
  p.seen = "unvisited";
  d->VisitFields(p);
  EXPECT_EQ(p.seen, "null");
  EXPECT_EQ(eng::ComponentOf(d->wheel.get()), nullptr);
}

}  // namespace
