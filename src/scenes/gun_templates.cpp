/*
 * Reads the gun files into checked definitions, then turns a definition into a working gun object
 * under a holder. ParseGunFile checks one file, LoadGuns gathers a folder into an array indexed by
 * gun number, and Guns keeps that array behind a mutex for BuildGunSlot to read. The slot builder
 * adds a Gun1, copies the numbers in with ApplyGunDef, hands it the spawn templates and links the
 * scene objects through ConnectGuns. Slots go in ascending order, because child index and gun
 * number must agree.
 */
#include "scenes/gun_templates.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <optional>

#include "art/art.h"
#include "frontend/settings_handler.h"
#include "gameplay/level_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_reader.h"
#include "platform/core/errors.h"
#include "platform/storage/files.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/models.h"
#include "platform/visual/particle_effect.h"
#include "platform/visual/point_light.h"
#include "scenes/level_content.h"
#include "weapons/bullet.h"
#include "weapons/bullet_time_controller.h"
#include "weapons/gun1.h"

namespace guns {

using content::ContentError;

// Fields are checked one after another and the first bad one ends the parse with an error, so a
// returned GunDef has passed every check here. Later code leans on that: the number is used as an
// array index and fireRate as a divisor.
GunDef ParseGunFile(const std::string& text, const std::string& name) {
  eng::ContentDoc doc(text, name);
  eng::ContentValue v = doc.Root();
  if (!v.IsObject()) doc.Fail("(gun)", "must be an object");
  v.Keys({"number", "name", "model", "damage", "range", "fireRate", "impactForce", "maxAmmo", "reloadTime",
          "shootingForce", "minDistanceToPlayAnimation", "fireSound", "reloadSound", "muzzleSmoke"});
  GunDef g;
  g.file = name;
  g.number = v.Need("number").Whole(0, kGunCount - 1);
  g.name = v.Need("name").NonEmptyText();
  g.model = v.Need("model").NonEmptyText();
  // Runs before the model check, so that kinds the art registers count as known.
  art::RegisterArt();
  if (!eng::IsKnownModelKind(g.model)) v.Need("model").Fail("unknown model '" + g.model + "'");
  g.damage = v.Need("damage").NumberAbove(0, 10000);
  g.range = v.Need("range").NumberAbove(0, 5000);
  g.fireRate = v.Need("fireRate").NumberAbove(0, 60);
  g.impactForce = v.Need("impactForce").Number(0, 100000);
  g.maxAmmo = v.Need("maxAmmo").Whole(1, 1000);
  g.reloadTime = v.Need("reloadTime").Number(0, 30);
  g.shootingForce = v.Need("shootingForce").NumberAbove(0, 2000);
  g.minDistanceToPlayAnimation = v.Need("minDistanceToPlayAnimation").Number(0, 5000);
  // The one optional field: a file without it gets 0. All the others are fetched with Need.
  g.muzzleSmoke = v.Number("muzzleSmoke", 0, 0, 5);
  // Equal values are refused too: a range of 100 with a minimum distance of 100 fails, while 99
  // passes.
  if (g.minDistanceToPlayAnimation >= g.range)
    doc.Fail("minDistanceToPlayAnimation", "must be shorter than the range, or bullet time can never start");
  for (const char* key : {"fireSound", "reloadSound"}) {
    std::string s = v.Need(key).NonEmptyText();
    if (!art::FindSound(s)) doc.Fail(key, "unknown sound '" + s + "'");
    (std::string_view(key) == "fireSound" ? g.fireSound : g.reloadSound) = s;
  }
  return g;
}

// Each definition goes into the slot of its own number, so file names don't decide gun numbers. An
// optional per slot tells "not defined yet" from a real gun, which is how both duplicates and gaps
// are found.
std::array<GunDef, kGunCount> LoadGuns(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // A folder that can't be opened gives an empty iteration, so the error code has to be looked at
  // here; otherwise the failure would show up as a missing gun 0.
  if (ec) throw ContentError(folder.string(), 0, "", "cannot read the gun folder: " + ec.message());
  // Directory order is unspecified. Sorting makes the same file get the blame for a duplicate on
  // every machine.
  std::sort(files.begin(), files.end());
  std::array<std::optional<GunDef>, kGunCount> slots;
  for (auto& f : files) {
    std::string name = "guns/" + f.filename().string();
    GunDef g = ParseGunFile(eng::ReadContentFile(f, name), name);
    // The index is in bounds because ParseGunFile limits the number to 0 to kGunCount - 1. If two
    // files both say 3, the second in sorted order throws and names the first.
    auto& slot = slots[std::size_t(g.number)];
    if (slot)
      throw ContentError(name, 0, "number",
                         "gun " + std::to_string(g.number) + " is already defined in " + slot->file);
    slot = std::move(g);
  }
  std::array<GunDef, kGunCount> out;
  for (int i = 0; i < kGunCount; ++i) {
    // Duplicates were refused above, so an empty slot means that no file used this number. The
    // lowest missing number is reported.
    if (!slots[std::size_t(i)])
      throw ContentError("guns/", 0, "number", "no file defines gun " + std::to_string(i));
    out[std::size_t(i)] = std::move(*slots[std::size_t(i)]);
  }
  return out;
}

namespace {
// Guards g_guns, both its first loading and its clearing.
std::mutex g_mutex;
std::optional<std::array<GunDef, kGunCount>> g_guns;
}  // namespace

// The first call loads while holding the lock, so other threads wait for the finished array. If
// loading throws, g_guns stays empty and the next call tries again. The reference outlives the
// lock but not a ReloadGuns.
const std::array<GunDef, kGunCount>& Guns() {
  std::lock_guard lock(g_mutex);
  if (!g_guns) g_guns = LoadGuns(eng::ContentFolder() / "guns");
  return *g_guns;
}

// Only drops the array; the files are read again at the next Guns(). References taken earlier must
// not be used afterwards, and guns already built keep their numbers until ApplyGunDef is run on
// them.
void ReloadGuns() {
  std::lock_guard lock(g_mutex);
  g_guns.reset();
}

// ---------------------------------------------------------------- spawned templates

eng::Template BloodEffect() {
  // Returns a recipe, not an object: each run of the lambda creates a fresh effect in the engine
  // it is given.
  return [](eng::Engine& e) {
    eng::GameObject* o = e.CreateObject("BloodEffect");
    o->AddComponent<eng::ParticleEffect>()->effect = "blood";
    return o;
  };
}

eng::Template ImpactEffect() {
  return [](eng::Engine& e) {
    eng::GameObject* o = e.CreateObject("ImpactEffect");
    o->AddComponent<eng::ParticleEffect>()->effect = "impact";
    return o;
  };
}

// The script and sound source sit on the root and the mesh on a child, which Bullet receives as
// visualTransform. The blood template is passed along for the bullet to use; nothing is spawned
// from it here.
eng::Template BulletTemplate() {
  return [](eng::Engine& e) {
    eng::GameObject* o = e.CreateObject("Bullet");
    auto* source = o->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    SettingsHandler::FollowSoundSwitch(*source);  // made for each shot
    eng::GameObject* visual = e.CreateObject("Visual", o);
    visual->AddComponent<eng::ModelRenderer>()->model = "bullet";
    auto* b = o->AddComponent<Bullet>();
    b->visualTransform = visual;
    b->audioSource = source;
    b->bloodEffect = BloodEffect();
    b->bulletFly = art::FindSound("bullet_fly");
    b->hitSound = art::FindSound("bullet_hit");
    return o;
  };
}

// ---------------------------------------------------------------- gun slots

void ApplyGunDef(Gun1& gun, const GunDef& def) {
  gun.damage = def.damage;
  gun.range = def.range;
  gun.fireRate = def.fireRate;
  gun.impactForce = def.impactForce;
  gun.maxAmmo = def.maxAmmo;
  // The gun starts with a full magazine, so applying a definition to a gun in use also refills it.
  gun.currentAmmo = def.maxAmmo;
  gun.reloadTime = def.reloadTime;
  gun.shootingForce = def.shootingForce;
  gun.minDistanceToPlayAnimation = def.minDistanceToPlayAnimation;
  gun.fireSound = art::FindSound(def.fireSound);
  gun.reloadSound = art::FindSound(def.reloadSound);
}

// A null reference leaves the gun's earlier value alone, so several calls with partial refs add
// up, and none can clear a link. Children without a Gun1 are passed over.
void ConnectGuns(eng::GameObject* holder, const GunSceneRefs& refs) {
  for (eng::GameObject* child : holder->transform().children()) {
    auto* gun = child->GetComponent<Gun1>();
    if (!gun) continue;
    if (refs.fpsCam) gun->fpsCam = refs.fpsCam;
    if (refs.gunCamera) gun->gunCamera = refs.gunCamera;
    if (refs.crossHair) gun->crossHair = refs.crossHair;
    if (refs.crossHairZoom) gun->crossHairZoom = refs.crossHairZoom;
    if (refs.mainSlider) gun->mainSlider = refs.mainSlider;
    if (refs.levelManager) gun->levelManager = refs.levelManager;
    if (refs.bulletTimeController) gun->bulletTimeController = refs.bulletTimeController;
  }
}

eng::GameObject* BuildGunSlot(eng::Engine& e, eng::GameObject* holder, int gunNumber,
                              const GunSceneRefs& refs) {
  const GunDef& def = eng::At(Guns(), gunNumber);
  // The new child takes the next index, so gun 3 needs exactly three children present already. Any
  // other object under the holder counts as well and would shift the numbering.
  if (holder->transform().childCount() != gunNumber)
    throw eng::IndexOutOfRange("gun " + std::to_string(gunNumber) + " must be child " +
                               std::to_string(gunNumber) + " of its holder, which has " +
                               std::to_string(holder->transform().childCount()));
  eng::Engine::BuildScope scope(e);
  eng::GameObject* slot = e.CreateObject("Gun_" + std::to_string(gunNumber), holder);
  slot->SetActive(false);
  // Held low and to the right of the view, barrel forward.
  slot->transform().localPosition = {0.25f, -0.22f, 0.45f};

  auto* animator = slot->AddComponent<eng::Animator>();
  animator->AddState({"Idle", 1, 1, true});
  // The shot animation must end before the next shot is due. At a fireRate of 10 it lasts 0.09 s;
  // at 3.6 or below the 0.25 s cap applies.
  animator->AddTriggerState("Fire", std::min(0.25f, 0.9f / def.fireRate), "Fire");
  // A reloadTime of 0 is allowed in the file, so the state gets at least 0.25 s.
  animator->AddBoolState("Reload", std::max(0.25f, def.reloadTime), true, "Reload");
  auto* source = slot->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;

  eng::GameObject* model = e.CreateObject("Model", slot);
  model->AddComponent<eng::ModelRenderer>()->model = def.model;
  model->layer = 2;  // the gun model is never in the way of a shot

  eng::GameObject* muzzle = e.CreateObject("bulletSpawnTransform", slot);
  // At the end of the barrel, where the flash belongs.
  const eng::Bounds& shape = eng::GetModel(def.model).mesh.bounds;
  // A mesh ending at z 0.8 puts the muzzle at 0.82, just clear of the barrel. Without valid bounds
  // a fixed 0.6 is used.
  muzzle->transform().localPosition = {0, 0.05f, shape.valid() ? shape.max.z + 0.02f : 0.6f};
  // Lights the ground and creatures near the gun for a moment on every shot, scoped or not.
  muzzle->AddComponent<eng::PointLight>();
  eng::GameObject* flash = e.CreateObject("muzzleFlash", muzzle);
  auto* fx = flash->AddComponent<eng::ParticleEffect>();
  fx->effect = "muzzle_flash";
  fx->size = 0.45f;
  flash->SetActive(false);

  auto* gun = slot->AddComponent<Gun1>();
  ApplyGunDef(*gun, def);
  gun->animator = animator;
  gun->playSound = source;
  gun->muzzleFlash = flash;
  gun->bulletSpawnTransform = muzzle;
  gun->impactEffect = ImpactEffect();
  gun->bloodEffect = BloodEffect();
  gun->bulletTemplate = BulletTemplate();
  // Goes over the whole holder, so refs given for this slot also reach the guns built before it.
  ConnectGuns(holder, refs);
  return slot;
}

void BuildGunHolder(eng::Engine& e, eng::GameObject* holder, const GunSceneRefs& refs) {
  // The holder must have no children at the start, or the first slot already throws.
  for (int n = 0; n < kGunCount; ++n) BuildGunSlot(e, holder, n, refs);
}

}  // namespace guns
