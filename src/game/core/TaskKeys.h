#pragma once
// The daily-task board's saved index, behind `Task`'s private property
// `currentTask`. One key for the whole game: every `Task` shares it.

class TaskKeys {
 public:
  TaskKeys() = delete;

  // "currentTask": index of the active daily task (0 when missing).
  static int currentTask();
  static void SetcurrentTask(int v);
};
