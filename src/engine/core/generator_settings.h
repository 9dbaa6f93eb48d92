#pragma once
// The settings of the web-generation clauses of an instance (RPGeneratorSettings); the records are defined with
// their property objects.

#include "engine/settings/generator_records.h"
