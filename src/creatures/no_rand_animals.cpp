/*
 * Just raises the flag; RandomAnimalManager does the hiding in its own OnUpdate.
 */
#include "creatures/no_rand_animals.h"

#include "creatures/random_animal_manager.h"

void NoRandAnimals::OnStart() { randAnimalsRef->deActivate = true; }

void NoRandAnimals::VisitFields(eng::FieldVisitor& v) { v.Visit("randAnimalsRef", randAnimalsRef); }
