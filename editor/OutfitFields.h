#pragma once

#include <string>
#include <vector>

#include "model/CategoryTable.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Result.h"

class GameManager;

// Where the values and the layer of a category of the table live in the editor: the fields of
// GameManager that the table names, or, for a category GameManager declares none for, its record
// code in GameManager::moreOptions and moreColours and a layer among GameManager::moreLayers
// carrying a CategoryLayer. A name GameManager does not declare reads as none: checkOutfitFields
// says which (a test holds the game's table to it).

// GameManager's field the table names, bound; null when the table names none.
int GameManager::*optionField(const Category& c);
std::string GameManager::*colourField(const Category& c);
std::string GameManager::*skinField(const CategoryTable& table);

int& optionIn(const Category& c, GameManager& outfit);
int optionIn(const Category& c, const GameManager& outfit);
std::string& colourIn(const Category& c, GameManager& outfit);
std::string colourIn(const Category& c, const GameManager& outfit);
std::string& skinIn(const CategoryTable& table, GameManager& outfit);
// The object of a Picture or Switched layer, a Picture layer's option pictures and a
// Backgrounds layer's objects; null and empty when the layout set none.
engine::GameObject* layerIn(const Category& c, const GameManager& outfit);
const std::vector<engine::Sprite>& picturesIn(const Category& c, const GameManager& outfit);
const std::vector<engine::ObjectRef>& backgroundsIn(const Category& c, const GameManager& outfit);
// The number of options the editor can put on the layer; 0 without a layer.
int optionCount(const Category& c, const GameManager& outfit);

// Every field name of the table one that GameManager declares with the type it needs.
engine::Status checkOutfitFields(const CategoryTable& table);
