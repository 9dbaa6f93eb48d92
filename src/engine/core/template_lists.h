#pragma once
// The export and import template lists of an instance (RPTemplateLists); the lists are defined with their
// property objects.

#include "engine/settings/template_lists.h"
