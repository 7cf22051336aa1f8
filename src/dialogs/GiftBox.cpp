/*
 * Draws a gift box from two halves, a lid and a shadow, and animates it from idling to opening or
 * hiding. Two tween slots share the work: bodyTween_ holds the idle, opening and hiding
 * animations, and boxTween_ moves or scales the whole node. Starting an animation kills what its
 * slot held, while the other slot may keep running. Each animation raises its own listeners when
 * it reaches its mark, which lets a caller chain the steps.
 */
#include "dialogs/GiftBox.h"

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/ParticleEmitter.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Image.h"

namespace tarvex::Corvane {
namespace {
constexpr engine::Vec2 kHalfSize{100, 140};
constexpr engine::Vec2 kLidSize{230, 110};
constexpr float kHalfY = -30;
constexpr float kLidY = 75;
constexpr float kShadowY = -105;
}  // namespace

GiftBox::GiftBox() : engine::Node("GiftBox") {}

// Only sets the burst up. With a rate of 0 nothing appears until the owner calls Emit, for which
// the burst setting holds the count of 60.
engine::ParticleEmitter* GiftBox::AddOpeningBurst(engine::Node& parent) {
  auto* particles = parent.Create<engine::ParticleEmitter>("Particles");
  engine::ParticleEmitter::Settings& burst = particles->GetSettings();
  burst.rate = 0;
  burst.burst = 60;
  burst.lifetimeMin = 0.8f;
  burst.lifetimeMax = 1.6f;
  burst.speedMin = 300;
  burst.speedMax = 700;
  burst.gravity = {0, -900};
  burst.sizeStart = 26;
  burst.sizeEnd = 10;
  burst.spinMin = -360;
  burst.spinMax = 360;
  burst.palette = {
      {255, 209, 102, 255}, {229, 72, 77, 255}, {61, 139, 253, 255}, {47, 179, 107, 255}};
  return particles;
}

void GiftBox::OnCreate() {
  SetSize({240, 260});
  // The parts hang on an inner node so that the idle pulse can scale them without touching the
  // scale or position of the box itself.
  gameObjectBox_ = Create<engine::Node>("Box");
  imageShadow_ = gameObjectBox_->Create<engine::Image>("Shadow", "Art/Rewards/gift_shadow.svg");
  imageShadow_->SetSize({240, 50});
  imageShadow_->SetLocalPosition({0, kShadowY});
  content_ = gameObjectBox_->Create<engine::Node>("Content");
  content_->SetLocalPosition({0, 10});
  // The content stays invisible until ToShowGift fades it in, so it can be put in while the box is
  // closed.
  content_->SetAlpha(0);
  image1_ = gameObjectBox_->Create<engine::Image>("Image1");
  image1_->SetSize(kHalfSize);
  // The halves are 100 wide and centred at -50 and 50, so they meet at x = 0.
  image1_->SetLocalPosition({-kHalfSize.x / 2, kHalfY});
  image2_ = gameObjectBox_->Create<engine::Image>("Image2");
  image2_->SetSize(kHalfSize);
  image2_->SetLocalPosition({kHalfSize.x / 2, kHalfY});
  // The lid hinges on its left end, so opening swings it up and away.
  imageTop_ = gameObjectBox_->Create<engine::Image>("ImageTop");
  imageTop_->SetSize(kLidSize);
  imageTop_->SetPivot({0, 0});
  // With the pivot in the corner, the position names that corner: {-115, 20}. The closed lid then
  // spans x from -115 to 115 and is centred at y = 75.
  imageTop_->SetLocalPosition({-kLidSize.x / 2, kLidY - kLidSize.y / 2});

  particleGroup_ = Create<engine::Node>("ParticleGroup");
  particleGroup_->SetAlpha(0);
  particle_ = particleGroup_->Create<engine::ParticleEmitter>("Particle");
  engine::ParticleEmitter::Settings& sparkles = particle_->GetSettings();
  sparkles.rate = 6;
  sparkles.lifetimeMin = 0.8f;
  sparkles.lifetimeMax = 1.4f;
  sparkles.speedMin = 10;
  sparkles.speedMax = 40;
  sparkles.sizeStart = 34;
  sparkles.sizeEnd = 4;
  sparkles.spinMin = -90;
  sparkles.spinMax = 90;
  sparkles.area = {260, 260};
  sparkles.picture = "Art/Rewards/sparkle.svg";
  SetType(0);
}

// An unknown type keeps the current pictures, so the three parts never come from different sets.
GiftBox& GiftBox::SetType(int type) {
  if (type < 0 || type >= kTypeCount) return *this;
  type_ = type;
  image1_->SetPicture(fmt::format("Art/Rewards/gift_left_{0}.svg", type));
  image2_->SetPicture(fmt::format("Art/Rewards/gift_right_{0}.svg", type));
  imageTop_->SetPicture(fmt::format("Art/Rewards/gift_lid_{0}.svg", type));
  return *this;
}

GiftBox& GiftBox::SetScale(float scale) {
  SetLocalScale(scale);
  return *this;
}

// Takes ownership of the new content and destroys the old one first, so the box holds one at a
// time.
GiftBox& GiftBox::SetContent(std::unique_ptr<engine::Node> content) {
  if (contentObject_) contentObject_->Destroy();
  contentObject_ = content_->AddChild(std::move(content));
  return *this;
}

GiftBox& GiftBox::PlayParticle() {
  particle_->Play();
  if (particleTween_) particleTween_->Kill();
  particleTween_ = engine::DOFade(*particleGroup_, 1, kParticleFade);
  particleTween_->SetEase(ease_);
  return *this;
}

// The emitter runs on until its group has faded out, so the sparkles dim away instead of being cut
// off.
GiftBox& GiftBox::StopParticle() {
  if (particleTween_) particleTween_->Kill();
  engine::NodeRef<engine::ParticleEmitter> particle(particle_);
  particleTween_ = engine::DOFade(*particleGroup_, 0, kParticleFade);
  particleTween_->SetEase(ease_).OnComplete([particle] {
    if (particle) particle->Stop();
  });
  return *this;
}

engine::TweenPtr GiftBox::Eased(engine::TweenPtr tween) const {
  tween->SetEase(ease_);
  return tween;
}

void GiftBox::StopBody() {
  if (bodyTween_) bodyTween_->Kill();
  bodyTween_.reset();
}

// Listeners stay registered after the call, so running the same animation again calls them again.
// The copy also stays whole if a listener changes the list or destroys the box.
void GiftBox::Raise(std::vector<Listener>& listeners) {
  // A listener may add another, so walk a copy.
  std::vector<Listener> now = listeners;
  for (const Listener& listener : now) listener();
}

// Works in two stages: one tween to the resting scale, then an endless swing between it and
// loopScale. The listeners are raised between the two, because the swing has no end to report.
GiftBox& GiftBox::ToIdle(float scale, float loopScale, float loopTime) {
  StopBody();
  engine::NodeRef<GiftBox> self(this);
  auto settle = engine::DOScale(*gameObjectBox_, scale, kIdleSettle);
  settle->SetEase(ease_).OnComplete([self, loopScale, loopTime] {
    if (!self) return;
    // The loop takes over the slot from the finished settling tween; otherwise StopBody could not
    // reach it.
    self->bodyTween_ = engine::DOScale(*self->gameObjectBox_, loopScale, loopTime);
    self->bodyTween_->SetEase(self->ease_).SetLoops(-1, engine::LoopType::Yoyo);
    Raise(self->onIdleComplete_);
  });
  bodyTween_ = settle;
  return *this;
}

GiftBox& GiftBox::ToMove(engine::Vec2 position, float moveTime) {
  StopBody();
  // Stopping the idle loop can leave the parts at any scale of the swing, such as 0.93, so they
  // are eased back to 1 during the move.
  bodyTween_ = engine::DOScale(*gameObjectBox_, 1, moveTime);
  bodyTween_->SetEase(ease_);
  if (boxTween_) boxTween_->Kill();
  engine::NodeRef<GiftBox> self(this);
  boxTween_ = engine::DOMove(*this, position, moveTime);
  boxTween_->SetEase(ease_).OnComplete([self] {
    if (self) Raise(self->onMoveComplete_);
  });
  return *this;
}

// Scales the outer node, on top of any scale of the parts. It shares its slot with ToMove, so
// calling it during a move ends that move; the dialog waits for OnMoveComplete first.
GiftBox& GiftBox::DoScale(float scale, float scaleTime) {
  if (boxTween_) boxTween_->Kill();
  engine::NodeRef<GiftBox> self(this);
  boxTween_ = engine::DOScale(*this, scale, scaleTime);
  boxTween_->SetEase(ease_).OnComplete([self] {
    if (self) Raise(self->onScaleComplete_);
  });
  return *this;
}

// Opens in two halves and takes twice halfTime. First the lid swings up and the content rises as
// it fades in; then the box fades away while the content sinks back. With a height of 200, content
// resting at y = 10 climbs to 210 and returns to 10.
GiftBox& GiftBox::ToShowGift(float height, float halfTime) {
  StopBody();
  engine::NodeRef<GiftBox> self(this);
  const engine::Vec2 rest = content_->LocalPosition();
  auto open = engine::Sequence::Create();
  open->Append(Eased(engine::DOFade(*imageShadow_, 0, halfTime)))
      .Join(Eased(engine::DORotate(*imageTop_, 90, halfTime)))
      .Join(Eased(engine::DOFade(*content_, 1, halfTime)))
      .Join(Eased(engine::DOLocalMove(*content_, rest + engine::Vec2{0, height}, halfTime)))
      .AppendCallback([self] {
        if (!self) return;
        // The content was created before the halves and rises from behind them; at the top it is
        // brought to the front so that it comes down before the box. The listeners are raised
        // here, at half time, not at the end.
        self->content_->SetAsLastSibling();
        Raise(self->onShowComplete_);
      })
      .Append(Eased(engine::DOFade(*image1_, 0, halfTime)))
      .Join(Eased(engine::DOFade(*image2_, 0, halfTime)))
      .Join(Eased(engine::DOFade(*imageTop_, 0, halfTime)))
      .Join(Eased(engine::DOLocalMove(*content_, rest, halfTime)))
      .Join(Eased(engine::DOScale(*content_, 1, halfTime)));
  // Ties the sequence to this node, since the steps work on its parts.
  open->SetLink(this);
  bodyTween_ = open;
  return *this;
}

// Blocks input at once, then scales the parts and fades the node one after the other, so the
// listeners come after kIdleSettle plus hideTime. The node stays in the tree, fully transparent.
GiftBox& GiftBox::ToHide(float scale, float hideTime) {
  SetInteractable(false);
  StopBody();
  engine::NodeRef<GiftBox> self(this);
  auto hide = engine::Sequence::Create();
  hide->Append(Eased(engine::DOScale(*gameObjectBox_, scale, kIdleSettle)))
      .Append(Eased(engine::DOFade(*this, 0, hideTime)))
      .AppendCallback([self] {
    if (self) Raise(self->onHideComplete_);
  });
  hide->SetLink(this);
  bodyTween_ = hide;
  return *this;
}

// Adding a listener does not call it for an animation that has already finished, so it is added
// right where the animation is started.
GiftBox& GiftBox::OnIdleComplete(Listener listener) {
  onIdleComplete_.push_back(std::move(listener));
  return *this;
}
GiftBox& GiftBox::OnMoveComplete(Listener listener) {
  onMoveComplete_.push_back(std::move(listener));
  return *this;
}
GiftBox& GiftBox::OnShowComplete(Listener listener) {
  onShowComplete_.push_back(std::move(listener));
  return *this;
}
GiftBox& GiftBox::OnHideComplete(Listener listener) {
  onHideComplete_.push_back(std::move(listener));
  return *this;
}
// Raised by DoScale alone; the scaling inside ToIdle, ToMove and ToHide does not reach these
// listeners.
GiftBox& GiftBox::OnScaleComplete(Listener listener) {
  onScaleComplete_.push_back(std::move(listener));
  return *this;
}

}  // namespace tarvex::Corvane
