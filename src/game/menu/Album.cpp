#include "game/menu/Album.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuHub.h"
#include "game/menu/MenuSession.h"

namespace fc::game {

void Album::Declare(fc::TypeBuilder& t) {
  t.Field("playerSprite", &Album::playerSprite)
      .Field("name", &Album::name)
      .Field("period", &Album::period)
      .Field("when", &Album::when)
      .Field("where", &Album::where)
      .Field("length", &Album::length)
      .Field("height", &Album::height)
      .Field("weight", &Album::weight)
      .Field("diet", &Album::diet)
      .Field("posture", &Album::posture)
      .Method("SetAlbum", &Album::SetAlbum);
}
FC_COMPONENT(Album)

void Album::Start() { ui = MenuSession::Of(GetWorld()).hub; }

void Album::SetAlbum() {
  // A card asked before its first frame (the roster's selection at start)
  // takes the hub now; without a hub there is no panel to fill.
  if (!ui) ui = MenuSession::Of(GetWorld()).hub;
  MenuHub* hub = ui.Get();
  if (!hub) return;
  menu::ShowSprite(hub->albumImage, playerSprite);
  menu::SetText(hub->nameTxt, name);
  menu::SetText(hub->periodTxt, period);
  menu::SetText(hub->whenTxt, when);
  menu::SetText(hub->whereTxt, where);
  menu::SetText(hub->lengthTxt, length);
  menu::SetText(hub->heightTxt, height);
  menu::SetText(hub->weightTxt, weight);
  menu::SetText(hub->dietTxt, diet);
  menu::SetText(hub->postureTxt, posture);
}

}  // namespace fc::game
