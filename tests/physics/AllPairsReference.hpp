// The physics step with detection walking every pair of bodies, written plainly from the
// contact rules with no pruning. The game's walk visits only pairs that contain a hub; the
// tests (and the benchmarks) hold it against this one.
#pragma once

#include <memory>
#include <vector>

struct CollisionData;
class RigidBodyComponent;

using BodyList = std::vector<std::shared_ptr<RigidBodyComponent>>;
using RecordList = std::vector<std::shared_ptr<CollisionData>>;

// Appends the records of one detection walk to records, calling the reactions on the way.
void detectAllPairs(const BodyList& bodies, RecordList& records);
// One whole step: records emptied, detection, resolution, integration of every active body.
void stepAllPairs(const BodyList& bodies, RecordList& records, float deltaTime);
