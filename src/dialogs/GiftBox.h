#pragma once
// A gift box that breathes, moves, grows, opens and vanishes: two box halves, a lid, a shadow,
// sparkles and whatever content is put inside. Every operation returns the box so calls chain,
// and a listener added with On... hears every later end of that movement.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Image;
class ParticleEmitter;
}  // namespace tarvex::engine

namespace tarvex::Corvane {

class GiftBox : public engine::Node {
 public:
  static constexpr int kTypeCount = 4;
  static constexpr float kParticleFade = 0.25f;
  static constexpr float kIdleSettle = 0.1f;
  using Listener = std::function<void()>;

  GiftBox();

  // The confetti that bursts from an opened gift, made by the dialog around the box (it lies
  // above everything of the box): `parent`'s child "Particles", emitting only when told.
  static engine::ParticleEmitter* AddOpeningBurst(engine::Node& parent);

  // Shows the pictures of box type `type` (0 to 3; others are ignored).
  GiftBox& SetType(int type);
  GiftBox& SetScale(float scale);
  // Puts `content` inside the box, replacing what was there.
  GiftBox& SetContent(std::unique_ptr<engine::Node> content);
  GiftBox& PlayParticle();
  GiftBox& StopParticle();
  // Settles the body at `scale`, then swings it to `loopScale` and back, `loopTime` each way.
  GiftBox& ToIdle(float scale, float loopScale, float loopTime);
  // Moves the whole box to the canvas point `position` while the body settles at scale 1.
  GiftBox& ToMove(engine::Vec2 position, float moveTime);
  GiftBox& DoScale(float scale, float scaleTime);
  // Opens: the lid turns away and the content rises `height`; then the box fades and the content
  // settles back at scale 1. The shown listeners hear the start of that second half.
  GiftBox& ToShowGift(float height, float halfTime);
  GiftBox& ToHide(float scale, float hideTime);

  GiftBox& OnIdleComplete(Listener listener);
  GiftBox& OnMoveComplete(Listener listener);
  GiftBox& OnShowComplete(Listener listener);
  GiftBox& OnHideComplete(Listener listener);
  GiftBox& OnScaleComplete(Listener listener);

  int Type() const { return type_; }
  engine::Node* Content() const { return contentObject_; }
  engine::Node* body() const { return gameObjectBox_; }
  engine::Image* imageTop() const { return imageTop_; }
  engine::ParticleEmitter* particle() const { return particle_; }

  void OnCreate() override;

 private:
  static void Raise(std::vector<Listener>& listeners);
  engine::TweenPtr Eased(engine::TweenPtr tween) const;
  void StopBody();

  engine::Node* gameObjectBox_ = nullptr;
  engine::Image* image1_ = nullptr;
  engine::Image* image2_ = nullptr;
  engine::Image* imageShadow_ = nullptr;
  engine::Image* imageTop_ = nullptr;
  engine::Node* content_ = nullptr;
  engine::Node* particleGroup_ = nullptr;
  engine::ParticleEmitter* particle_ = nullptr;
  engine::Node* contentObject_ = nullptr;
  int type_ = 0;
  engine::Ease ease_ = engine::Ease::InOutSine;
  engine::TweenPtr bodyTween_;
  engine::TweenPtr boxTween_;
  engine::TweenPtr particleTween_;
  std::vector<Listener> onIdleComplete_, onMoveComplete_, onShowComplete_, onHideComplete_,
      onScaleComplete_;
};

}  // namespace tarvex::Corvane
