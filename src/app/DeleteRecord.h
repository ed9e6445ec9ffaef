#pragma once

class QWidget;

namespace tirsa::db {
class Dataset;
}

namespace tirsa::app {

// The program's one delete routine: asks, deletes the dataset's current row (its delete rules run
// with it) and reports a refused delete. Returns whether a row was deleted. An empty dataset
// asks nothing.
bool deleteCurrentRecord(db::Dataset& dataset, QWidget* parent = nullptr);

} // namespace tirsa::app
